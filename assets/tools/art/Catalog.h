#pragma once

#include <string>
#include <utility>
#include <vector>

// The picture catalog: every "*.pics" file under the art folder, one entry per line:
//   picture <resource path> <template> <W>x<H> [name=expression ...]
//   set     <resource path> <template> <W>x<H> count=<N> [name=expression ...]
// A picture becomes <path>.png; a set becomes the folder <path>/ with frames 00.png, 01.png, ...
// Expressions are evaluated per frame with i, n, t = i/n and u = i/(n-1) bound. The names count,
// pivot (x, y as fractions of the picture, from its top left), grounded and pack (a set drawn in the world,
// whose frames go into one trimmed atlas) are read by the tool itself.
namespace artgen {

struct CatalogEntry {
    bool isSet = false;
    std::string path;
    std::string templateName;
    int width = 0;
    int height = 0;
    int count = 1;
    double pivotX = 0.5;
    double pivotY = 0.5;
    bool grounded = false;
    bool pack = false;
    std::vector<std::pair<std::string, std::string>> params;  // in written order
    std::string origin;                                       // file:line, for messages
};

std::vector<CatalogEntry> LoadCatalog(const std::string& artRoot);

// Frame file name inside a set's folder; names sort in play order.
std::string FrameName(int index, int count);

}  // namespace artgen
