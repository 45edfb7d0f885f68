// Feeds arbitrary bytes to the text map reader. A map that is read must write back to text that reads to
// the same map; a refused one gets an error of one line.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "puzzle/data/TextMap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    level::MapGrid grid;
    std::string error;
    if (!level::ReadTextMap(text, grid, error)) {
        if (error.empty() || error.find('\n') != std::string::npos) std::abort();
        return 0;
    }
    const std::string written = level::WriteTextMap(grid);
    level::MapGrid again;
    if (!level::ReadTextMap(written, again, error)) std::abort();
    if (again.Width() != grid.Width() || again.Height() != grid.Height()) std::abort();
    for (int32_t x = 0; x < grid.Width(); ++x)
        for (int32_t y = 0; y < grid.Height(); ++y)
            if (again.At(x, y)->tileType != grid.At(x, y)->tileType ||
                again.At(x, y)->tileObject != grid.At(x, y)->tileObject)
                std::abort();
    if (level::WriteTextMap(again) != written) std::abort();
    return 0;
}
