#include <malloc.h>

#include <string>
#include <vector>

#include "app/game/GameMain.h"

int main(int argc, char** argv) {
    // Pictures come and go with every scene, a few MiB each, in the GPU driver's memory as well as ours.
    // Left to itself the allocator soon keeps such blocks in its heap, where freed ones leave holes that
    // stay resident; from the system's own pages they go back whole when freed.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    // The driver's and the decoders' threads would each get a heap of their own that grows on its own and is
    // seldom given back; two heaps are shared among them instead.
    mallopt(M_ARENA_MAX, 2);
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
    return app::game::RunGame(arguments);
}
