#pragma once

#include <string>
#include <utility>
#include <vector>

namespace artgen {

struct SheetItem {
    std::string label;  // resource path, with the frame name for frames of a set
    std::string href;   // picture file relative to the sheet
    int width, height;
};

// The overview "contact-sheet" with every picture, plus one "contact-<Group>" sheet per top folder at a
// larger scale for close review. Answers (file stem, SVG text) pairs.
std::vector<std::pair<std::string, std::string>> BuildContactSheets(const std::vector<SheetItem>& items);

// Pixel size written into a sheet's root element.
std::pair<int, int> ContactSheetSize(const std::string& svg);

}  // namespace artgen
