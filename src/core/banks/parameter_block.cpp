/*
 * Reads pargen.xml into the nine communication parameters, and moves them and the table directory
 * into and out of the block in bank 2. slots gives the block's order and each field's width, and
 * directory_values gives pointers to the twenty directory values in block order, so writing and
 * reading walk the same layout and stay inverses.
 */
#include "core/banks/parameter_block.h"

#include <string>

#include "core/banks/bank_bytes.h"
#include "core/banks/bank_value.h"
#include "core/documents/document_messages.h"
#include "core/documents/reading_problems.h"

namespace fenwarp {
namespace {

// The parameters in block order: the element position and the field width.
struct Slot {
    std::size_t element;
    // The widths in slots add to 13: five one-byte fields and four two-byte fields.
    std::size_t width;
};
// ser, baudmodbus, parity, devid, BoudA, idA, BoudB, idB, timeoutsdo
constexpr std::array<Slot, 9> slots = {
    {{7, 1}, {5, 2}, {6, 1}, {8, 1}, {1, 2}, {0, 1}, {3, 2}, {2, 1}, {4, 2}}};

// The directory's twenty values in block order: the tables in the gateway's
// order, for each its start, counts and second group's offset.
template <typename Directory>
auto directory_values(Directory& d) {
    // The pointer type follows the argument, const for a const directory, so one template serves
    // both the writer and the reader.
    std::array<decltype(&d.entries[0].start), 20> values{};
    std::size_t i = 0;
    for (auto& e : d.entries) {
        // Four values per entry, so the twenty slots hold five entries.
        for (auto* value : {&e.start, &e.first_count, &e.second_offset, &e.second_count}) {
            values[i++] = value;
        }
    }
    return values;
}

}  // namespace

std::size_t parameter_width(std::size_t element) {
    for (const Slot& slot : slots) {
        if (slot.element == element) return slot.width;
    }
    // Zero means that position holds no parameter.
    return 0;
}

std::optional<CommParameters> comm_parameters(const DocumentTexts& pargen, Outcome& outcome) {
    if (!pargen.read()) {
        Problem problem = *pargen.problem;
        problem.headline = pargen.state == DocumentState::Missing ? pargen_missing_message
                                                                  : document_messages::read_error;
        outcome.errors.push_back(std::move(problem));
        return std::nullopt;
    }
    const std::size_t count = pargen.elements.size();
    // Elements past the ninth are ignored.
    if (count < 9) {
        outcome.errors.push_back({Place{pargen.name},
                                  "9 elements expected, found " + std::to_string(count),
                                  document_messages::read_error});
        return std::nullopt;
    }
    CommParameters parameters{};
    for (const Slot& slot : slots) {
        const std::string& text = pargen.elements[slot.element];
        const std::optional<std::uint16_t> value = bank_value(text);
        if (!value) {
            Problem wrong = reading::not_a_number(pargen.name, slot.element + 1,
                                                  pargen.element_names[slot.element], text);
            wrong.headline = conversion_error_message;
            outcome.errors.push_back(std::move(wrong));
        }
        // A failed conversion still fills its slot, so every other parameter is checked and
        // reported in the same pass.
        parameters[slot.element] = value.value_or(0xFFFF);
    }
    return parameters;
}

void write_parameter_block(BankImages::Bank& bank2, const CommParameters& parameters,
                           const TableDirectory& directory) {
    std::size_t at = parameter_block_offset;
    for (const Slot& slot : slots) {
        // Example: the first slot, element 7, takes one byte at offset 16284; the second, element
        // 5, takes two bytes from 16285.
        put_bytes(bank2.data() + at, parameters[slot.element], slot.width);
        at += slot.width;
    }
    for (const std::uint16_t* value : directory_values(directory)) {
        // After the 13 parameter bytes the directory runs from 16297, two bytes per value, 40
        // bytes in all.
        put_u16(bank2, at, *value);
        at += 2;
    }
}

ParameterBlock read_parameter_block(const BankImages::Bank& bank2) {
    ParameterBlock block;
    std::size_t at = parameter_block_offset;
    for (const Slot& slot : slots) {
        block.parameters[slot.element] = get_bytes(bank2.data() + at, slot.width);
        at += slot.width;
    }
    for (std::uint16_t* value : directory_values(block.directory)) {
        *value = get_bytes(bank2.data() + at, 2);
        at += 2;
    }
    return block;
}

}  // namespace fenwarp
