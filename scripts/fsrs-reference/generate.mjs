// Writes review sequences scheduled by ts-fsrs (FSRS-6, default parameters, no short-term steps,
// no fuzz) as CSV on standard output. The scheduler test reads the committed table.
import { fsrs, generatorParameters, createEmptyCard } from "ts-fsrs";

const DAY_MS = 24 * 60 * 60 * 1000;
// Noon UTC keeps every review an exact whole number of days after the first.
const START = Date.UTC(2026, 0, 5, 12, 0, 0);

// A step waits `wait` days after the previous review ("due" waits the interval it was given,
// a number waits that many days, {of: f} waits f times the interval), then grades the card.
const sequences = [];
function add(name, retention, steps) {
    sequences.push({ name, retention, steps });
}

const RETENTIONS = [0.8, 0.9, 0.95];
for (const retention of RETENTIONS) {
    for (const first of [1, 2, 3, 4]) {
        add(`first-${first}-r${retention}`, retention,
            [[0, first], ["due", 3], ["due", 3], ["due", 2], ["due", 4], ["due", 3]]);
    }
    add(`lapses-r${retention}`, retention,
        [[0, 3], ["due", 3], ["due", 3], ["due", 1], ["due", 3], ["due", 1], ["due", 1], ["due", 3], ["due", 4]]);
    add(`year-gap-r${retention}`, retention,
        [[0, 3], ["due", 3], [365, 3], ["due", 3], [365, 1], ["due", 3], [365, 4]]);
    add(`ahead-r${retention}`, retention,
        [[0, 3], ["due", 3], [{ of: 0.5 }, 3], [0, 3], [{ of: 0.25 }, 4], [1, 2], [{ of: 0.5 }, 1], ["due", 3]]);
    add(`overdue-r${retention}`, retention,
        [[0, 2], [{ of: 3 }, 3], [{ of: 2 }, 2], [{ of: 4 }, 3], [{ of: 1.5 }, 1], [{ of: 5 }, 3]]);
}
add("all-easy", 0.9, Array.from({ length: 12 }, (_, i) => [i === 0 ? 0 : "due", 4]));
add("all-again", 0.9, Array.from({ length: 10 }, (_, i) => [i === 0 ? 0 : "due", 1]));
add("all-hard", 0.9, Array.from({ length: 10 }, (_, i) => [i === 0 ? 0 : "due", 2]));
add("same-day", 0.9, [[0, 1], [0, 3], [0, 4], [0, 1], [1, 3], [0, 2], ["due", 3]]);

// Mixed sequences from a fixed linear congruential generator, so the table never changes.
let seed = 20260105;
function nextRandom() {
    seed = (seed * 1103515245 + 12345) % 2147483648;
    return seed / 2147483648;
}
const FACTORS = [0, 0.3, 0.7, 1, 1, 1, 1.3, 2, 3];
for (let n = 0; n < 15; n++) {
    const retention = RETENTIONS[n % 3];
    const steps = [];
    for (let i = 0; i < 12; i++) {
        const grade = 1 + Math.floor(nextRandom() * 4);
        const factor = FACTORS[Math.floor(nextRandom() * FACTORS.length)];
        steps.push([i === 0 ? 0 : { of: factor }, grade]);
    }
    add(`mixed-${n + 1}`, retention, steps);
}

console.log("sequence,retention,step,elapsed_days,grade,stability,difficulty,interval");
for (const { name, retention, steps } of sequences) {
    const scheduler = fsrs(generatorParameters({ enable_fuzz: false, enable_short_term: false,
                                                 request_retention: retention }));
    let card = createEmptyCard(new Date(START));
    let time = START;
    let interval = 0;
    steps.forEach(([wait, grade], index) => {
        let days;
        if (wait === "due") days = interval;
        else if (typeof wait === "object") days = Math.round(interval * wait.of);
        else days = wait;
        time += days * DAY_MS;
        card = scheduler.next(card, new Date(time), grade).card;
        interval = card.scheduled_days;
        const elapsed = index === 0 ? 0 : days;
        console.log([name, retention, index + 1, elapsed, grade, card.stability, card.difficulty,
                     interval].join(","));
    });
}
