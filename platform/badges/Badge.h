#pragma once

#include <memory>
#include <string>
#include <utility>

namespace engine {
class Texture2D;
}

namespace Corvane::Zentrio {

// One awarded badge; the _sp texts are the Spanish ones. `image` stays empty until (and unless) its
// picture loaded.
struct Badge {
    std::string title, desc, title_sp, desc_sp;
    std::shared_ptr<engine::Texture2D> image;

    Badge() = default;
    Badge(std::string title_, std::string desc_, std::string titleSp, std::string descSp,
          std::shared_ptr<engine::Texture2D> image_)
        : title(std::move(title_)),
          desc(std::move(desc_)),
          title_sp(std::move(titleSp)),
          desc_sp(std::move(descSp)),
          image(std::move(image_)) {}
};

}  // namespace Corvane::Zentrio
