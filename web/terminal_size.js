// The page's terminal is a console window: 80 columns, the program's
// records being at most 79 and the cursor taking the next, and 25 rows.
import { LIMITS } from './program_facts.js';

export const MOST_COLUMNS = LIMITS.recordColumns + 1;
export const ROWS = 25;
