"""Written by tools/generate_program_facts.py from
runtime/report_table.h, console_io/pause_line.h and console_io/console_record.h:
do not edit; run the tool again.

REPORTS: every report the program can write, in the order of its table.
"""

import dataclasses


@dataclasses.dataclass(frozen=True)
class Report:
    name: str  # its name in the program
    code: str  # as the report shows it: F or M, then the number
    number: int
    kind: str  # what raises it: console_input, console_output, start_up, arithmetic
    message: bytes


REPORTS = (
    Report(
        "integer_too_large",
        "F6100",
        6100,
        "console_input",
        b"integer too large: expected a whole number from -2147483648 to 2147483647",
    ),
    Report(
        "invalid_integer",
        "F6101",
        6101,
        "console_input",
        b"not a valid integer: expected digits with an optional sign",
    ),
    Report(
        "real_beyond_double_range",
        "F6102",
        6102,
        "console_input",
        b"real number beyond the double-precision range: expected a magnitude up to 3.4028234E38",
    ),
    Report(
        "invalid_real",
        "F6103",
        6103,
        "console_input",
        b"not a valid real number: expected digits with an optional point and exponent",
    ),
    Report(
        "real_beyond_single_range",
        "F6104",
        6104,
        "console_input",
        b"real number beyond the single-precision range: expected a magnitude up to 3.4028234E38",
    ),
    Report(
        "second_radix_mark",
        "F6302",
        6302,
        "console_input",
        b"second radix mark # in an integer: expected radix#digits",
    ),
    Report(
        "radix_out_of_range",
        "F6303",
        6303,
        "console_input",
        b"radix out of range: expected a radix from 2 to 36 before #",
    ),
    Report(
        "typed_line_too_long",
        "F6407",
        6407,
        "console_input",
        b"typed line too long: a line holds at most 132 bytes with its line end",
    ),
    Report(
        "write_refused",
        "F6421",
        6421,
        "console_output",
        b"output refused: access denied or the file is locked",
    ),
    Report(
        "device_full",
        "F6422",
        6422,
        "console_output",
        b"output not stored: device full or file size limit reached",
    ),
    Report(
        "read_failed",
        "F6500",
        6500,
        "console_input",
        b"standard input cannot be read: the read failed",
    ),
    Report(
        "end_of_input",
        "F6501",
        6501,
        "console_input",
        b"end of input: more input was expected",
    ),
    Report(
        "repeat_count_below_one",
        "F6502",
        6502,
        "console_input",
        b"repeat count below 1: expected a count of at least 1 before *",
    ),
    Report(
        "second_repeat_count",
        "F6503",
        6503,
        "console_input",
        b"second repeat count in one value: expected one count before *",
    ),
    Report(
        "quoted_value_for_number",
        "F6504",
        6504,
        "console_input",
        b"quoted or parenthesized value: expected a plain number",
    ),
    Report(
        "no_memory_for_console",
        "F6700",
        6700,
        "start_up",
        b"not enough memory to start the console",
    ),
    Report("invalid_operation", "M6101", 6101, "arithmetic", b"floating-point error: invalid"),
    Report(
        "division_by_zero",
        "M6103",
        6103,
        "arithmetic",
        b"floating-point error: divide by zero",
    ),
    Report("overflow", "M6104", 6104, "arithmetic", b"floating-point error: overflow"),
)

TYPED_PAUSE_CHARACTERS = 126
REDIRECTED_PAUSE_CHARACTERS = 128
RECORD_BYTES = 132
RECORD_COLUMNS = 79
LINE_BYTES_BEFORE_LINE_FEED = 131
LINE_BYTES_BEFORE_CR_LF = 130

# The limits by their names above.
LIMITS = {
    "TYPED_PAUSE_CHARACTERS": TYPED_PAUSE_CHARACTERS,
    "REDIRECTED_PAUSE_CHARACTERS": REDIRECTED_PAUSE_CHARACTERS,
    "RECORD_BYTES": RECORD_BYTES,
    "RECORD_COLUMNS": RECORD_COLUMNS,
    "LINE_BYTES_BEFORE_LINE_FEED": LINE_BYTES_BEFORE_LINE_FEED,
    "LINE_BYTES_BEFORE_CR_LF": LINE_BYTES_BEFORE_CR_LF,
}
