#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/firmware/bank_ranges.h"
#include "core/firmware/s_record.h"
#include "core/firmware/template_layout.h"

namespace fenwarp {

// Where the splicer's output goes.
class ImageSink {
  public:
    virtual ~ImageSink() = default;
    virtual void write(std::string_view bytes) = 0;
    // Called once, before the bytes of the first line that lies in a bank's
    // range (chosen or not) or that leaves the splice changed: everything
    // written before it is the template's own beginning, byte for byte.
    virtual void prefix_ends() {}
};

// How a splice ended. On failure `line` is the template line that stopped it
// (counted from 1; 0 when the image ended without an end record).
struct SpliceOutcome {
    bool failed = false;
    long line = 0;
    std::string reason;
    // Per bank: its records stand before the image's last end record.
    std::array<bool, BankRanges::count> written{};
    // Per bank patched: the image held no data record of its range before its
    // last end record.
    std::array<bool, BankRanges::count> no_record{};
    // Where the template's bank area lies, when the splice went through a
    // template that has one and left every line outside it as it stood.
    std::optional<TemplateLayout> layout;
};

// One pass over an S-record image, fed piece by piece, splicing every
// selected bank at once: the 512 records of a bank take the place of the
// first data record of its range, the range's other data records are
// dropped, and a record across a bank edge keeps its bytes outside the bank,
// re-encoded after its own checksum was checked. Every other line is copied
// as it stands, in runs. The lines the splice writes end as the line they
// stand for did (CR LF or LF), or, when it had none, as the line before it. Lines after an end
// record are never a fault: the loader stops at the end record. Memory is one pending line plus the
// pieces fed; nothing indexes the image ahead of reading it.
class ImageSplicer {
  public:
    // records[k - 1]: the records of bank k with CR LF line ends (written
    // with LF where the template's lines end so), or empty when bank k is
    // not patched. With no bank to patch the image is copied
    // byte for byte.
    ImageSplicer(const std::array<std::string, BankRanges::count>& records, ImageSink& out);

    // Splices only the bank area of a template whose layout is known: the
    // lines fed are the area's, the layout tells what stands around them.
    // The outcome's layout is then the one found in what was fed: the area
    // was what the layout says when it begins at 0 and ends with the last
    // byte fed.
    ImageSplicer(const std::array<std::string, BankRanges::count>& records, ImageSink& out,
                 const TemplateLayout& around);

    // The next piece of the image; false once the splice has failed.
    bool feed(std::string_view piece);
    // The image has ended.
    SpliceOutcome finish();

  private:
    bool take_line(std::string_view raw, bool in_piece);
    enum class Fate { Keep, Replaced, Fail };
    Fate handle(std::string_view line);
    Fate handle_data(std::string_view line);
    Fate fail(const char* reason);
    void insert_bank(int bank);
    const std::string& bank_lines(std::size_t index);
    void write_piece(const DataRecordHead& head, std::uint32_t address,
                     std::span<const std::uint8_t> data);
    void flush_run();
    void end_prefix();
    void note_area_line();

    const std::array<std::string, BankRanges::count>& records_;
    ImageSink& out_;
    bool copy_only_ = true;
    std::string pending_;              // a line begun in an earlier piece
    const char* run_begin_ = nullptr;  // kept lines of the current piece not yet written
    const char* run_end_ = nullptr;
    long line_number_ = 0;
    bool end_seen_ = false;
    bool prefix_open_ = true;
    // Only the bank area is fed; the end record after it, if any, is not.
    const TemplateLayout* around_ = nullptr;
    // The line being taken, by its place in the stream.
    std::uint64_t offset_ = 0;
    std::uint64_t line_start_ = 0;
    // What the layout is made of, as the lines go by.
    std::optional<TemplateLayout> area_;
    std::optional<std::uint64_t> last_end_;
    bool line_complete_ = false;  // the line being taken has its line feed
    // The line end of the last line taken that had one: what the lines
    // written in its place, or after it, end with.
    std::string_view line_end_ = "\r\n";
    // The records of a bank with LF line ends, made once when needed.
    std::array<std::string, BankRanges::count> lf_records_;
    bool area_ends_line_ = false;
    bool line_end_added_ = false;
    std::array<bool, BankRanges::count> inserted_{};
    SpliceOutcome outcome_;
};

}  // namespace fenwarp
