# Written by tools/generate_program_facts.py from
# runtime/report_table.h, console_io/pause_line.h and console_io/console_record.h:
# do not edit; run the tool again.
# The limits the manual pages name, written in by the build in place of
# their @KOKBUL_NAME@ marks.
set(KOKBUL_TYPED_PAUSE_CHARACTERS 126)
set(KOKBUL_REDIRECTED_PAUSE_CHARACTERS 128)
set(KOKBUL_RECORD_BYTES 132)
set(KOKBUL_RECORD_COLUMNS 79)
set(KOKBUL_LINE_BYTES_BEFORE_LINE_FEED 131)
set(KOKBUL_LINE_BYTES_BEFORE_CR_LF 130)
