// Written by tools/generate_program_facts.py from
// runtime/report_table.h, console_io/pause_line.h and console_io/console_record.h:
// do not edit; run the tool again.
//
// Every report the program can write, by its name in the program: its
// code as the report shows it, its number, what raises it (console_input,
// console_output, start_up or arithmetic) and its message; and the
// console's limits.

export const REPORTS = Object.freeze({
  integer_too_large: Object.freeze({
    code: 'F6100',
    number: 6100,
    kind: 'console_input',
    message: 'integer too large: expected a whole number from -2147483648 to 2147483647',
  }),
  invalid_integer: Object.freeze({
    code: 'F6101',
    number: 6101,
    kind: 'console_input',
    message: 'not a valid integer: expected digits with an optional sign',
  }),
  real_beyond_double_range: Object.freeze({
    code: 'F6102',
    number: 6102,
    kind: 'console_input',
    message:
      'real number beyond the double-precision range: expected a magnitude up to 3.4028234E38',
  }),
  invalid_real: Object.freeze({
    code: 'F6103',
    number: 6103,
    kind: 'console_input',
    message: 'not a valid real number: expected digits with an optional point and exponent',
  }),
  real_beyond_single_range: Object.freeze({
    code: 'F6104',
    number: 6104,
    kind: 'console_input',
    message:
      'real number beyond the single-precision range: expected a magnitude up to 3.4028234E38',
  }),
  second_radix_mark: Object.freeze({
    code: 'F6302',
    number: 6302,
    kind: 'console_input',
    message: 'second radix mark # in an integer: expected radix#digits',
  }),
  radix_out_of_range: Object.freeze({
    code: 'F6303',
    number: 6303,
    kind: 'console_input',
    message: 'radix out of range: expected a radix from 2 to 36 before #',
  }),
  typed_line_too_long: Object.freeze({
    code: 'F6407',
    number: 6407,
    kind: 'console_input',
    message: 'typed line too long: a line holds at most 132 bytes with its line end',
  }),
  write_refused: Object.freeze({
    code: 'F6421',
    number: 6421,
    kind: 'console_output',
    message: 'output refused: access denied or the file is locked',
  }),
  device_full: Object.freeze({
    code: 'F6422',
    number: 6422,
    kind: 'console_output',
    message: 'output not stored: device full or file size limit reached',
  }),
  read_failed: Object.freeze({
    code: 'F6500',
    number: 6500,
    kind: 'console_input',
    message: 'standard input cannot be read: the read failed',
  }),
  end_of_input: Object.freeze({
    code: 'F6501',
    number: 6501,
    kind: 'console_input',
    message: 'end of input: more input was expected',
  }),
  repeat_count_below_one: Object.freeze({
    code: 'F6502',
    number: 6502,
    kind: 'console_input',
    message: 'repeat count below 1: expected a count of at least 1 before *',
  }),
  second_repeat_count: Object.freeze({
    code: 'F6503',
    number: 6503,
    kind: 'console_input',
    message: 'second repeat count in one value: expected one count before *',
  }),
  quoted_value_for_number: Object.freeze({
    code: 'F6504',
    number: 6504,
    kind: 'console_input',
    message: 'quoted or parenthesized value: expected a plain number',
  }),
  no_memory_for_console: Object.freeze({
    code: 'F6700',
    number: 6700,
    kind: 'start_up',
    message: 'not enough memory to start the console',
  }),
  invalid_operation: Object.freeze({
    code: 'M6101',
    number: 6101,
    kind: 'arithmetic',
    message: 'floating-point error: invalid',
  }),
  division_by_zero: Object.freeze({
    code: 'M6103',
    number: 6103,
    kind: 'arithmetic',
    message: 'floating-point error: divide by zero',
  }),
  overflow: Object.freeze({
    code: 'M6104',
    number: 6104,
    kind: 'arithmetic',
    message: 'floating-point error: overflow',
  }),
});

export const LIMITS = Object.freeze({
  typedPauseCharacters: 126,
  redirectedPauseCharacters: 128,
  recordBytes: 132,
  recordColumns: 79,
  lineBytesBeforeLineFeed: 131,
  lineBytesBeforeCrLf: 130,
});
