"""Standard input from pipes, FIFOs and sockets, whose reads return whatever
the writer has sent so far: values and lines that arrive in pieces, and
drivers that wait for each prompt before they answer it."""

from case_runner import CaseTest
from dialogue_cases import (
    COMMON_CASES,
    CUBIC_PROMPT_RECORDS,
    REDIRECTED_INPUT_CASES,
    ZZ_RAN,
    cubic_roots,
    linear_run,
    negative_degree_pause,
    quadratic_roots,
)
from expected_console import CRLF, EXIT_HINT, LINEAR_PROMPT, PAUSE_MESSAGE, QUADRATIC_PROMPT, Screen
from kokbul_run import AfterOutput, Pause
import kokbul_run

STREAMS = ("pipe", "fifo", "socket")
# Long enough for the program to read the piece before it the writer sent.
PIECE_GAP = Pause(0.2)


def quadratic(first, second, command_output=b""):
    return lambda s: (
        s.opening()
        .read()
        .record(QUADRATIC_PROMPT)
        .read()
        .records(*quadratic_roots(first, second))
        .closing(command_output)
        .end()
    )


# (name, input with pauses, expected screen). The program is waiting for
# input when each piece comes: the writer waits for the prompt first.
PIECEWISE_CASES = [
    (
        "a value across two writes",
        [b"2\n", AfterOutput(QUADRATIC_PROMPT), b"1 -3", PIECE_GAP, b"2 2\n\n"],
        quadratic(b"31.937380", b"6.262302E-02"),
    ),
    # A line feed added after the first piece would make an empty line of
    # the real one, and the pause would take that instead of its command.
    (
        "a line cut after its last digit",
        [b"2\n", AfterOutput(QUADRATIC_PROMPT), b"1 -3 2", PIECE_GAP, b"\nzz\n"],
        quadratic(b"2.000000", b"1.000000", ZZ_RAN),
    ),
    (
        "CR LF across two writes",
        [b"2\r\n", AfterOutput(QUADRATIC_PROMPT), b"1 -3 2\r", PIECE_GAP, b"\nzz\r\n"],
        quadratic(b"2.000000", b"1.000000", ZZ_RAN),
    ),
    (
        "the pause's command across two writes",
        [b"-1\n", AfterOutput(PAUSE_MESSAGE), b"z", PIECE_GAP, b"z\n"],
        negative_degree_pause(ZZ_RAN),
    ),
]

# (name, input: each line sent once the text before it has been shown,
# expected screen). Each program's record ends its line only when the next
# one is written, so a driver waits for a prompt's text, not its line end.
DRIVER_CASES = [
    (
        "degree 1",
        [
            AfterOutput(EXIT_HINT),
            b"1\n",
            AfterOutput(LINEAR_PROMPT),
            b"2 -4\n",
            AfterOutput(PAUSE_MESSAGE + CRLF),
            b"zz\n",
        ],
        linear_run(b"2.000000", ZZ_RAN),
    ),
    (
        "degree 2 with CR LF lines",
        [
            AfterOutput(EXIT_HINT),
            b"2\r\n",
            AfterOutput(QUADRATIC_PROMPT),
            b"1 -3 2\r\n",
            AfterOutput(PAUSE_MESSAGE + CRLF),
            b"\r\n",
        ],
        quadratic(b"2.000000", b"1.000000"),
    ),
    (
        "degree 3, coefficients line by line",
        [
            AfterOutput(EXIT_HINT),
            b"3\n",
            AfterOutput(CRLF.join(CUBIC_PROMPT_RECORDS)),
            b"1\n",
            PIECE_GAP,
            b"-6\n",
            PIECE_GAP,
            b"11 -6\n",
            AfterOutput(PAUSE_MESSAGE + CRLF),
            b"\n",
        ],
        lambda s: (
            s.opening()
            .read()
            .records(*CUBIC_PROMPT_RECORDS)
            .read()
            .records(*cubic_roots(b"1.000000", b"3.000000", b"2.000000"))
            .closing()
            .end()
        ),
    ),
    ("degree 0 stops", [AfterOutput(EXIT_HINT), b"0\n"], lambda s: s.opening().read().stop().end()),
]


class PiecewiseInput(CaseTest):
    def check(self, cases):
        for stdin in STREAMS:
            for name, data, expect in cases:
                with self.subTest(name, stdin=stdin):
                    run = kokbul_run.run_kokbul(
                        stdin=stdin, stdout="pipe", input=data, env=self.environment
                    )
                    self.assertEqual(
                        (run.stdout, run.stderr, run.status), (expect(Screen(shared=False)), b"", 0)
                    )

    def test_pieces_make_the_values_and_lines_that_were_sent(self):
        self.check(PIECEWISE_CASES)

    def test_a_driver_that_waits_for_each_prompt_is_answered(self):
        # A program that waited for more of a line than the driver sent
        # would keep both waiting until the time limit.
        self.check(DRIVER_CASES)


class WholeRunsThroughFifosAndSockets(CaseTest):
    def test_common_runs(self):
        for stdin in ("fifo", "socket"):
            self.check_cases(COMMON_CASES, stdin, "pipe")

    def test_runs_of_redirected_input(self):
        for stdin in ("fifo", "socket"):
            self.check_cases(REDIRECTED_INPUT_CASES, stdin, "pipe")


if __name__ == "__main__":
    kokbul_run.main()
