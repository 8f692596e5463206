// The page's terminal is a console window: 80 columns, the program's
// records being at most 79 and the cursor taking the next, and 25 rows.
export const MOST_COLUMNS = 80;
export const ROWS = 25;
