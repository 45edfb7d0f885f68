#pragma once

namespace Assets::Scripts::WumpetLogic {

// Orders like the key's own comparison but never answers "equal", so a sorted list may hold many
// entries under one key; inserted by halving toward the front while the answer is positive, a new
// entry lands before every entry of its key (the newest of a key comes first).
template <class TKey>
struct DuplicateKeyComparer {
    int Compare(const TKey& x, const TKey& y) const {
        if (x < y) return -1;
        return 1;
    }
};

}  // namespace Assets::Scripts::WumpetLogic
