/*
 * Lays pictures out as a captioned grid and returns it as SVG text. BuildContactSheets sorts
 * pointers to the caller's items by group, then has Sheet draw them all once and each group once
 * more at a larger scale. ContactSheetSize reads the size back from the opening tag that Sheet
 * wrote, so that tag and the scan format must change together.
 */
#include "assets/tools/art/ContactSheet.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <sstream>

namespace artgen {

namespace {

std::string Escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '"')
            out += "&quot;";
        else
            out += c;
    }
    return out;
}

std::string Group(const std::string& label) {
    // Without a slash, find answers npos and the whole label is the group; "Forest/Tree/00" gives
    // "Forest".
    return label.substr(0, label.find('/'));
}

struct Layout {
    // Sizes in pixels. A cell must be higher than the thumb plus its caption: 112 + 10 + 2 fits
    // into 132.
    int columns, thumb, labelSize, cellW, cellH;
};

std::string Sheet(const std::vector<const SheetItem*>& items, const Layout& L, const std::string& title,
                  bool groupHeaders) {
    const int margin = 24, headerH = L.labelSize * 3;
    std::ostringstream body;
    int y = margin + 40, col = 0;
    std::string group;
    for (const SheetItem* it : items) {
        // The row breaks only when another item arrives, so a full last row is not followed by an
        // empty one.
        if (Group(it->label) != group || col == L.columns) {
            // At column 0 no row has been started, so the first item leaves no gap below the
            // title.
            if (col != 0) y += L.cellH;
            col = 0;
            if (Group(it->label) != group && groupHeaders) {
                body << "<text x='" << margin << "' y='" << y + headerH - L.labelSize << "' font-size='"
                     << L.labelSize * 2 << "' font-weight='bold' fill='#3b2a1a'>" << Escape(Group(it->label))
                     << "</text>\n";
                y += headerH;
            }
            group = Group(it->label);
        }
        int x = margin + col * L.cellW;
        // The tighter side decides, which keeps the proportions: 200x100 in a thumb of 112 gets
        // scale 0.56 and becomes 112x56. Small pictures are enlarged the same way.
        double scale = std::min(1.0 * L.thumb / it->width, 1.0 * L.thumb / it->height);
        // Very thin pictures would otherwise be cut to a size of 0.
        int w = std::max(1, static_cast<int>(it->width * scale)),
            h = std::max(1, static_cast<int>(it->height * scale));
        int ix = x + (L.cellW - w) / 2, iy = y + (L.thumb - h) / 2;
        body << "<rect x='" << ix << "' y='" << iy << "' width='" << w << "' height='" << h
             << "' fill='url(#checks)' stroke='#b9a58a'/>\n"
             << "<image x='" << ix << "' y='" << iy << "' width='" << w << "' height='" << h << "' href='"
             << Escape(it->href) << "' preserveAspectRatio='none'/>\n"
             << "<text x='" << x + L.cellW / 2 << "' y='" << y + L.thumb + L.labelSize + 2 << "' font-size='"
             << L.labelSize << "' text-anchor='middle' fill='#2a2018'>" << Escape(it->label) << "</text>\n";
        ++col;
    }
    // Here y is still the top of the last row, so that row's height is added along with the
    // margin.
    y += L.cellH + margin;
    int width = margin * 2 + L.columns * L.cellW;
    // The root element needs the final height, so it is written after the body has been laid out.
    std::ostringstream svg;
    svg << "<svg xmlns='http://www.w3.org/2000/svg' width='" << width << "' height='" << y
        << "' viewBox='0 0 " << width << " " << y << "' font-family='Andika'>\n"
        << "<defs><pattern id='checks' width='16' height='16' patternUnits='userSpaceOnUse'>"
        << "<rect width='16' height='16' fill='#e9e4dc'/><rect width='8' height='8' fill='#d3ccc0'/>"
        << "<rect x='8' y='8' width='8' height='8' fill='#d3ccc0'/></pattern></defs>\n"
        << "<rect width='100%' height='100%' fill='#fbf6ee'/>\n"
        << "<text x='" << margin << "' y='" << margin + 20
        << "' font-size='28' font-weight='bold' fill='#3b2a1a'>" << Escape(title) << "</text>\n"
        << body.str() << "</svg>\n";
    return svg.str();
}

}  // namespace

std::vector<std::pair<std::string, std::string>> BuildContactSheets(const std::vector<SheetItem>& items) {
    std::vector<const SheetItem*> all;
    for (const auto& it : items) all.push_back(&it);
    // Sheet opens a group whenever the name changes, so equal groups must be adjacent; the stable
    // sort keeps the given order within each.
    std::stable_sort(all.begin(), all.end(), [](const SheetItem* a, const SheetItem* b) {
        return Group(a->label) < Group(b->label);
    });

    std::vector<std::pair<std::string, std::string>> sheets;
    sheets.emplace_back("contact-sheet", Sheet(all, {24, 112, 10, 128, 132}, "Wumpets pictures", true));
    std::map<std::string, std::vector<const SheetItem*>> byGroup;
    for (const SheetItem* it : all) byGroup[Group(it->label)].push_back(it);
    for (const auto& [group, list] : byGroup)
        sheets.emplace_back("contact-" + group, Sheet(list, {8, 220, 13, 240, 250}, group, false));
    return sheets;
}

std::pair<int, int> ContactSheetSize(const std::string& svg) {
    // Text that does not match the format leaves the size at 0.
    int w = 0, h = 0;
    std::sscanf(svg.c_str(), "<svg xmlns='http://www.w3.org/2000/svg' width='%d' height='%d'", &w, &h);
    return {w, h};
}

}  // namespace artgen
