/*
 * Copies the command line, without the program name, into strings and returns RunGame's exit code.
 */
#include <string>
#include <vector>

#include "app/game/GameMain.h"

int main(int argc, char** argv) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
    return app::game::RunGame(arguments);
}
