#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "console_io/console_output.h"
#include "console_io/console_record.h"
#include "platform/console_port.h"
#include "runtime/statement_handler.h"

namespace kokbul {

// The console's standard input: one record at a time, as a terminal hands
// out a typed line or as redirected input is gathered into 132-byte
// records, and the bytes of that record delivered one by one.
//
// Readers move through the record only with these operations. `next` is
// the fast path, inline over the record; when the record is used up it
// reads the next one out of line. `put_back` makes the byte just delivered
// the next one again, once: a byte delivered has come from the current
// record, so it is still there. With nothing delivered from the record yet
// there is nothing to give back, and put_back does nothing.
//
// End of input, a failing read and an over-long typed line fail the
// statement in progress, with its kind, through the statement handler.
class ConsoleInput {
 public:
  // `shared_output` is the output of a console shared with this input, or
  // null: the two then lay out and read their records in one buffer.
  ConsoleInput(ConsolePort& port, StatementHandler& statements, ConsoleRecord& record,
               bool terminal, ConsoleOutput* shared_output)
      : port_(port),
        statements_(statements),
        record_(record),
        terminal_(terminal),
        shared_output_(shared_output) {}

  ConsoleInput(const ConsoleInput&) = delete;
  ConsoleInput& operator=(const ConsoleInput&) = delete;

  // Standard input is a character device: each read is one typed line.
  bool terminal() const { return terminal_; }

  // An input statement begins. On a shared console the prompt's line is
  // ended first, so that the user types on the line below it; the owed
  // line end stays owed until a typed line has been finished.
  void begin_statement();

  char next() {
    if (position_ <= last_) return record_[static_cast<std::size_t>(position_++)];
    return read_record();
  }

  // As next, for the closing pause, whose line a failing read only cuts
  // short: a read that fails gives nothing instead of failing the
  // statement. The end of input still fails it.
  std::optional<char> next_unless_read_fails() {
    if (position_ <= last_) return record_[static_cast<std::size_t>(position_++)];
    return read_record_unless_it_fails();
  }

  void put_back() {
    if (position_ > 0) --position_;
  }

  // Delivers at once the bytes that follow in the current record for which
  // `keep` holds, up to the first for which it does not; reads nothing.
  // `keep` holds for every byte from `kept_from` up (below 128), so a run
  // of those is passed over a machine word at a time.
  template <typename Predicate>
  std::string_view take_while(Predicate keep, unsigned char kept_from) {
    const char* begin = record_.data() + position_;
    const char* end = record_.data() + last_ + 1;
    // Most values are short: the byte after them is looked at first.
    if (begin == end || !keep(*begin)) return {};
    const char* stop = begin + words_of_bytes_from(begin, end, kept_from);
    stop = std::find_if(stop, end, [&keep](char byte) { return !keep(byte); });
    position_ += static_cast<std::int32_t>(stop - begin);
    return {begin, static_cast<std::size_t>(stop - begin)};
  }

  // Passes over the blanks and tabs that follow in the current record,
  // reading nothing: a long run of separators costs no more than a look at
  // each byte. Redirected input's line feeds are passed over too, for the
  // callers for whom a line end there is just one more blank; at a
  // terminal a line feed ends the typed line, and is left for the reader.
  void skip_blanks();

  // What the current record holds that has not been delivered, read from
  // nothing: a look, which changes no byte read or written.
  std::string_view rest_of_record() const {
    return {record_.data() + position_, static_cast<std::size_t>(last_ + 1 - position_)};
  }

  // Leaves the current input line. A terminal's record is the whole typed
  // line, so the rest of it is dropped; redirected input is read up to and
  // including the next line feed. On a shared console the owed line end is
  // given up: the user's Enter has already begun a new line on the screen.
  void finish_line();

  // Leaves the line whose end, a carriage return or a line feed, was the
  // byte just delivered: after a redirected line feed nothing is left of it.
  void finish_line_at(char line_end_byte) {
    if (terminal_ || line_end_byte != line_feed) finish_line();
  }

  // Whether the line feed just delivered is the one that ends a redirected
  // record cut short by a failing read: the input never sent that line's end.
  bool line_cut_by_failed_read() const {
    return held_read_.has_value() && held_read_->failed && position_ == last_ + 1;
  }

  // Reads one line typed at the terminal, in one read of at most `capacity`
  // bytes (no more than a record), and shows what comes before its line
  // feed to `piece`. A longer line's rest is read away and shown to `piece`
  // too, so that nothing of it is left for whoever reads the terminal after
  // this program. A read that fails or brings nothing is an empty line.
  template <typename PieceHandler>
  void read_typed_line(std::size_t capacity, PieceHandler&& piece) {
    ConsoleRecord typed{};
    const ReadOutcome read = port_.read_input(typed.data(), std::min(capacity, typed.size()));
    if (read.count == 0) return;
    const std::size_t line = show_until_line_feed(typed.data(), read.count, piece);
    // A full read without the line's line feed: a line longer than the
    // read. A shorter read without one is a line the user sent with the
    // end-of-file key in line mode (out of it a typed line comes to its
    // line feed or not at all): nothing of it is left, and the next typed
    // line is not ours to take.
    if (line == read.count && read.count == capacity) discard_rest_of_typed_line(piece);
  }

  // Leaves what the current record holds of redirected input, undelivered,
  // for whoever reads that input next (the pause's command, the program
  // after this one): a file is moved back to the first byte not used. The
  // record is then used up, so nothing is given back twice. A terminal's
  // typed line is the program's alone.
  void give_back_unread_input();

  // A report is about to be written: nothing left in the record is read.
  void drop_record() {
    position_ = 0;
    last_ = -1;
    input_bytes_ = 0;
  }

  // Fails the statement in progress with `error`.
  [[noreturn]] void fail(ErrorNumber error) {
    statements_.raise_runtime_error(error);
    std::abort();  // fail does not return; this tells the compiler so
  }

 private:
  // Reads the next record and delivers its first byte.
  char read_record();
  // As read_record, but a failing read gives nothing.
  std::optional<char> read_record_unless_it_fails();
  // How many bytes from `begin` on, in whole machine words before `end`,
  // are all `lowest` or above.
  static std::size_t words_of_bytes_from(const char* begin, const char* end, unsigned char lowest);
  ReadOutcome read_record_bytes();

  // Shows the first `count` bytes at `bytes` up to their first line feed
  // to `piece`; the number of bytes shown.
  template <typename PieceHandler>
  static std::size_t show_until_line_feed(const char* bytes, std::size_t count,
                                          PieceHandler& piece) {
    const char* end = bytes + count;
    const char* line_feed_at = std::find(bytes, end, line_feed);
    const auto shown = static_cast<std::size_t>(line_feed_at - bytes);
    piece(std::string_view(bytes, shown));
    return shown;
  }

  // Reads and throws away the rest of a line typed at a terminal that one
  // read did not bring whole, up to and including its line feed, so that
  // none of it is left behind for whoever reads the terminal after this
  // program: a shell would run it. Each piece thrown away, without the line
  // feed, is shown to `piece` first. A line the user ended with the
  // end-of-file key instead of Enter has nothing more to come, and is never
  // waited for.
  template <typename PieceHandler>
  void discard_rest_of_typed_line(PieceHandler& piece) {
    ConsoleRecord scratch{};
    while (port_.typed_input_waiting()) {
      const ReadOutcome read = port_.read_input(scratch.data(), scratch.size());
      if (read.count == 0) return;
      const std::size_t shown = show_until_line_feed(scratch.data(), read.count, piece);
      // A read short of what was asked, without a line feed, ended with the
      // end-of-file key.
      if (shown != read.count || read.count < scratch.size()) return;
    }
  }

  ConsolePort& port_;
  StatementHandler& statements_;
  ConsoleRecord& record_;
  bool terminal_;
  ConsoleOutput* shared_output_;
  std::int32_t position_ = 0;  // index of the next byte to deliver
  std::int32_t last_ = -1;     // index of the last valid byte; -1 when empty
  // A read that ended a redirected record early by bringing nothing or
  // failing; the next record gets its outcome instead of reading again.
  std::optional<ReadOutcome> held_read_;
  // How many bytes at the start of the record came from redirected input:
  // a line feed given to end its last line is not one of them.
  std::int32_t input_bytes_ = 0;
  // The last redirected record filled the buffer without ending its line;
  // the end of input then ends that line first.
  bool record_line_open_ = false;
};

}  // namespace kokbul
