"""The bytes kokbul should write: its texts, its record layout, its reports.

`Screen` builds the expected standard output of a run step by step. Each
record's text is written at once and its line end (CR LF) is owed until the
next record, the closing pause, the stop or the end of the program. On a shared
console (input and output both character devices) an input statement first
writes the owed line end and, once it has finished its typed line, owes none:
the user's Enter already began the next line. With either side redirected,
input writes nothing and every record's text is followed by CR LF.
"""

from program_facts import REPORTS

CRLF = b"\r\n"

BANNER = (
    b"*   *  ***  *   * ****  *   * *      *",
    b"*  *  *   * *  *  *   * *   * *       *",
    b"* *   *   * * *   *   * *   * *   *",
    b"**    *   * **    ****  *   * *      *",
    b"* *   *   * * *   *   * *   * *       *",
    b"*  *  *   * *  *  *   * *   * *       *",
    b"*   *  ***  *   * ****   ***  *****  *   Kokbul Takimi",
)
DEGREE_PROMPT = b"Kacinci dereceden kok bulacaksiniz?"
EXIT_HINT = b"(Programdan cikmak icin 0 degerini giriniz)"
LINEAR_PROMPT = b"Ax+B=0 seklindeki denklemin A ve B degerlerini sirasiyla giriniz:"
LINEAR_RESULT = b"x degeri="
REFUSAL = b"Bu program 3.dereceden daha buyuk denklemleri cozemez!"
PAUSE_MESSAGE = b"Programi sonlandirmak icin enter a basiniz."
STOP_MESSAGE = b"Stop - Program terminated."
QUADRATIC_PROMPT = b"Ax^2+Bx+C=0 seklindeki denklemdeki A,B ve C degerlerini" b" sirasiyle giriniz:"
CUBIC_PROMPT = (
    b"Ax^3+Bx^2+Cx+D=0 seklindeki denklemdeki A,B,C ve D degerlerini" b" sirasiyle giriniz:"
)
NO_REAL_ROOT = b"reel kok yoktur!"
ROOTS_HEADING = b"denklemin kokleri:"
SINGLE_ROOT = b"Denklemin koku="
NO_FURTHER_ROOT = b"Baska reel kok yoktur!"

REAL_FIELD_WIDTH = 15

# The console's reports by number, and the arithmetic's: the program's own
# messages, from its table of reports.
MESSAGES = {report.number: report.message for report in REPORTS if report.kind != "arithmetic"}
MATH_MESSAGES = {report.number: report.message for report in REPORTS if report.kind == "arithmetic"}


def command_not_run(limit_or_reason):
    """The pause's line on standard error for a command it did not run."""
    if isinstance(limit_or_reason, int):
        reason = b"is longer than %d characters" % limit_or_reason
    else:
        reason = b"holds a " + limit_or_reason
    return b"kokbul: the command " + reason + b" and was not run" + CRLF


def real(text):
    """A real item as it stands in a record: right-justified in its field."""
    return text.rjust(REAL_FIELD_WIDTH)


def console_report(number, kind):
    """The report of a failing console statement, kind b"READ" or b"WRITE"."""
    return (
        CRLF
        + b"run-time error F%d: %s(CON)" % (number, kind)
        + CRLF
        + b"- "
        + MESSAGES[number]
        + CRLF
    )


def math_report(number):
    return CRLF + b"run-time error M%d: MATH" % number + CRLF + b"- " + MATH_MESSAGES[number] + CRLF


class ShellEcho(bytes):
    """What the pause's `echo TEXT` shows: the text, then the line end of the
    system's shell (a lone line feed from sh, CR LF from cmd.exe)."""


class Screen:
    """Expected standard output; every step returns the screen, to chain."""

    def __init__(self, shared, shell_line_end=b"\n"):
        self.shared = shared
        self.shell_line_end = shell_line_end
        self.bytes = bytearray()
        self.output_line_open = False

    def record(self, text):
        if self.output_line_open:
            self.bytes += CRLF
        self.bytes += text
        self.output_line_open = True
        return self

    def records(self, *texts):
        for text in texts:
            self.record(text)
        return self

    def begin_input(self):
        """An input statement begins: the prompt's line ends on the console."""
        if self.shared and self.output_line_open:
            self.bytes += CRLF
        return self

    def finish_line(self):
        """An input statement has left its typed line."""
        if self.shared:
            self.output_line_open = False
        return self

    def read(self):
        """A whole input statement that ends at the end of a typed line."""
        return self.begin_input().finish_line()

    def opening(self):
        return self.records(*BANNER, b"", DEGREE_PROMPT, EXIT_HINT)

    def pause(self, command_output=b""):
        """The closing pause; `command_output` is what the typed command wrote."""
        if self.output_line_open:
            self.bytes += CRLF
        if isinstance(command_output, ShellEcho):
            command_output = bytes(command_output) + self.shell_line_end
        self.bytes += PAUSE_MESSAGE + CRLF + command_output
        return self

    def closing(self, command_output=b""):
        return self.record(b"").pause(command_output)

    def stop(self):
        if self.output_line_open:
            self.bytes += CRLF
        self.bytes += STOP_MESSAGE + CRLF
        return self

    def end(self):
        """The ending sequence, after a normal end or a report."""
        if self.output_line_open:
            self.bytes += CRLF
        return bytes(self.bytes)
