#pragma once

#include <string>
#include <string_view>

namespace engine::os {

// True for an absolute http or https address with a host and without spaces or control characters;
// scheme receives the scheme found (lower case), empty when there is none.
bool IsWebAddress(std::string_view url, std::string* scheme = nullptr);

// Opens the address in the system browser through the launcher ("xdg-open" with the address as its one
// argument). Anything but a web address is refused with a log line. Answers whether the opener started.
bool OpenUrl(std::string_view url);

// The desktop's stand-in for a share sheet: hands the file itself to the desktop's opener (an image viewer
// for a picture, from which it can be sent on) and logs what was done. A missing file is logged and
// answers false.
bool ShareFile(std::string_view path);

// The user's pictures folder as `xdg-user-dir PICTURES` names it, when that is an existing folder other
// than the home directory itself (what it answers when none is set up); otherwise `fallback`.
std::string PicturesFolder(const std::string& fallback);

}  // namespace engine::os
