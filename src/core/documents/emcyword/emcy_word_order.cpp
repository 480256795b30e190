/*
 * Computes the order in which one page's words are saved. Each word's three key texts are
 * converted to integers. The list positions are then sorted by (devid, index_addrm, subindex),
 * with equal keys putting the later position first. key_value turns a failed conversion into a
 * Failure that names the field, the word and the page.
 */
#include "core/documents/emcyword/emcy_word_order.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <numeric>
#include <optional>

#include "core/documents/emcyword/emcy_word_messages.h"
#include "core/documents/table/table_catalogue.h"
#include "core/int_text.h"
#include "core/outcome.h"

namespace fenwarp {

namespace {

using Key = std::array<std::int32_t, 3>;  // devid, index_addrm, subindex

std::int32_t key_value(const std::string& text, std::size_t position, int page, const char* field) {
    const std::optional<std::int32_t> value = to_int(text);
    if (!value) {
        // position + 1 makes the word number one-based: list position 2 on page 1 reads "word 3 of
        // Can1".
        throw Failure(Place{.document = emcy_word_table().document, .field = field},
                      "word " + std::to_string(position + 1) + " of Can" + std::to_string(page) +
                          ": " + emcy_word_messages::not_integer(text));
    }
    return *value;
}

}  // namespace

std::vector<std::size_t> save_order(const std::vector<TClWEmcy>& words, int page) {
    std::vector<Key> keys;
    keys.reserve(words.size());
    for (std::size_t i = 0; i < words.size(); ++i) {
        const TClWEmcy& word = words[i];
        // The texts are converted in list order, devid first, so the first bad text throws and no
        // order is returned.
        keys.push_back({key_value(word.devid, i, page, "devid"),
                        key_value(word.index_addrm, i, page, "index_addrm"),
                        key_value(word.subindex, i, page, "subindex")});
    }
    std::vector<std::size_t> order(words.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Each pass of the selection picks the last position holding the least
    // key; a total order on (key, position descending) writes the same.
    std::sort(order.begin(), order.end(), [&keys](std::size_t a, std::size_t b) {
        // std::array compares lexicographically, so devid decides first: {5, 8705, 1} sorts before
        // {6, 0, 0}. Equal keys at positions 1 and 3 give 3, then 1.
        if (keys[a] != keys[b]) return keys[a] < keys[b];
        return a > b;
    });
    return order;
}

}  // namespace fenwarp
