/*
 * Loads up to capacity strings, one from each child of the root of the strings XML, into a fixed
 * array, and keeps the selected index in step with grid rows that are shifted by the heading row.
 * A missing file, a read failure and surplus children all go into the outcome rather than being
 * thrown.
 */
#include "core/xml/string_picker.h"

#include "core/documents/document_messages.h"
#include "core/documents/reading_problems.h"
#include "core/documents/xml_document.h"
#include "core/error.h"
#include "core/file_system.h"

namespace fenwarp {

StringPicker::LoadResult StringPicker::load() {
    LoadResult result;
    const std::string document = strings_path.string();
    if (!is_file(strings_path)) {
        Problem missing = reading::missing_document(document);
        missing.headline = not_found;
        result.outcome.errors.push_back(std::move(missing));
        return result;
    }
    Problem fault{Place{document}, "", document_messages::read_error};
    try {
        const XmlDocument loaded = XmlDocument::load(strings_path);
        const std::vector<XmlElement> children = loaded.root().children();
        for (const XmlElement& child : children) {
            // With 1200 children, 1000 are filled, 200 are ignored, and the warning stands at
            // record 1001.
            if (result.filled == capacity) break;
            strings_[result.filled++] = child.text_content();
        }
        result.ignored = children.size() - result.filled;
        result.outcome.done = true;
        if (result.ignored > 0) {
            result.outcome.warn(Place{.document = document, .record = capacity + 1},
                                std::to_string(result.ignored) + " strings beyond index " +
                                    std::to_string(capacity - 1) + " are not shown");
        }
        return result;
    } catch (const Failure& failure) {
        // A Failure carries its own place, which replaces the one naming only the document.
        fault.place = failure.problem().place;
        fault.reason = failure.problem().reason;
    } catch (const Error& e) {
        fault.reason = e.what();
    }
    result.outcome.errors.push_back(std::move(fault));
    return result;
}

std::string StringPicker::select_row(int row) {
    // Row 1 is index 0, because row 0 holds the headings.
    selected_index = row - 1;
    return "Sel str: " + std::to_string(selected_index);
}

}  // namespace fenwarp
