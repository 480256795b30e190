#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

#include "core/banks/update_device.h"
#include "core/check/check_report.h"
#include "core/documents/table/table_description.h"

namespace fenwarp {

// Where to open a finding: its document, the table that document holds
// (nullptr for pargen.xml and for what is no document, a bank), the page, the
// record on it and the field.
struct FindingTarget {
    std::string document;
    const TableDescription* table = nullptr;
    std::optional<int> page = std::nullopt;
    std::optional<std::size_t> position = std::nullopt;
    std::optional<std::size_t> sub_position = std::nullopt;
    std::string field = {};
};

// State of the findings list that Update Device shows before it compiles,
// and "Check project" on its own: the findings of the project's check, one
// row each, and, before an update, the choice offered. Errors need an
// explicit "Update anyway"; warnings alone an "Update".
class FindingsList {
  public:
    static constexpr std::array<const char*, 5> headings = {"Severity", "Document", "Record",
                                                            "Field", "Reason"};
    static constexpr const char* update_title = "Check before update";
    static constexpr const char* review_title = "Check project";

    // Why the list is shown: before Update Device compiles, or to look.
    enum class Use { BeforeUpdate, Review };

    // Shows the report of the project's check.
    void show(const std::filesystem::path& project_dir, CheckReport report,
              Use use = Use::BeforeUpdate);
    // Checks the project again, after a document was edited from the list.
    void recheck();

    const CheckReport& report() const { return report_; }
    std::size_t size() const { return report_.findings.size(); }
    std::array<std::string, 5> row(std::size_t index) const;
    // "2 error(s), 1 warning(s)" and the room of each bank.
    std::string summary() const;

    bool has_errors() const { return report_.errors() > 0; }
    const char* caption() const { return use_ == Use::Review ? review_title : update_title; }
    // Only before an update does the list offer to go on with it.
    bool offers_update() const { return use_ == Use::BeforeUpdate; }
    // The caption of the button that goes on with the update.
    const char* update_caption() const { return has_errors() ? "Update anyway" : "Update"; }
    // What pressing it answers to Update Device.
    CheckAnswer update_answer() const {
        return has_errors() ? CheckAnswer::UpdateAnyway : CheckAnswer::PastWarnings;
    }

    FindingTarget target(std::size_t index) const;

  private:
    std::filesystem::path project_dir_;
    CheckReport report_;
    Use use_ = Use::BeforeUpdate;
};

}  // namespace fenwarp
