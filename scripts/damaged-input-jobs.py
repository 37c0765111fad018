#!/usr/bin/env python3
"""Feeds damaged input files to real batch jobs and keeps every job that misbehaves.

Each job runs in a scratch folder of its own with a valid problem and its companion files, one of
which is damaged (bit flips, cuts, inserted or lost bytes, doubled or lost lines, numbers made
huge, negative, NaN, empty or garbage, keywords mixed). A job is a finding when it
  crashes or the sanitizers report (exit status other than 0 and 1, or a report on stderr),
  does not end within the time limit,
  changes or removes a file it is not meant to write (sha256 before and after),
  exits 0 without a finished run, or exits 1 with nothing on standard error.
A finding's folder keeps the inputs as they were (inputs/), the command line, stderr and log;
`--replay FOLDER` runs its job again. Meant for a sanitizer build of the whole program:

  cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" \
        -DFENTO_SANITIZE=ON -DFENTO_BUILD_TESTS=OFF -DFENTO_BUILD_BENCH=OFF
  scripts/damaged-input-jobs.py --program build/fuzz/fento --project-writer \
        build/n130/tests/fento_make_sample_wall_project --jobs 4000 --out /tmp/$USER-damaged
"""
import argparse
import hashlib
import json
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import threading
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
KINDS = ["dat", "q7p", "opt", "ijk", "rec", "des", "mtl", "fun"]

WALL1D = ("% \\VERSION 6.03 (internal info)\n1\n4\n1\n0.2\n1\n1\n1\n1.0\n1\n1\n1\n1.0\n"
          "1 material boxes\n0 0 0   1 1 1   1.0 1e6 10 2 Mat\n0 empty boxes\n"
          "3 boundary conditions\n0 0 adiabatic\n1 20 0.13 in\n1 0 0.04 out\n2 BC surfaces\n"
          "0 0 0  0 1 1  2\n1 0 0  1 1 1  3\n0 resistance planes\n2 sets\n1 1\n1 2\n0 heat sources\n")
STEPS = "% steps of the outside temperature\n0 -10\n6h -5\n12h 0\n18h -8\n1d -10\n"
STEP_OPTIONS = ("\\VERSION=6.03\n\\RELAXATION=1.9\n\\STOPCRIT_TYPE=1 (1=Q 2=T 3=ITER)\n"
                "\\STOPCRIT_FLOW=0.0001\n\\STOPCRIT_TEMP=0.0001\n\\STOPCRIT_ITER=100000\n"
                "\\STOPCRIT_TIME=86400 <=> 1d\n\\SCREENUPDATE_CPUCHOSEN=1\n\\SCREENUPDATE_STEP=10\n"
                "\\SCREENUPDATE_CPUTIMESTEP=5\n\\OUTPUT_STEP=100\n\\OUTPUT_WRITETOFILE=1\n"
                "\\OUTPUT_REWRITE=1\n\\OUTPUT_FILENAME=WALLFUN.OUT\n\\FUNCTION_TYPE=2\n"
                "\\FUNCTION_FILENAME=WALLFUN.FUN\n\\FUNCTION_f1=1\n\\FUNCTION_f2=1\n"
                "\\FUNCTION_t0=0 <=> 0s\n\\FUNCTION_tp=3600 <=> 1h")
DESKTOP = ('FENTO 6.03 \n'
           '3921\n'
           '1 (Read file at startup: 1=yes 0=no)\n'
           '0 19 862 560 0  Pre-proc (Left, Top, Width, Height, Visible)\n'
           '0 0 900 650 1  Post-3D\n'
           '432 69 360 400 0  Post-2D\n'
           '20 21 1  Solveform\n'
           '799 19 269 266 0  Material list\n'
           '1 216 560 434 0  Recorder\n'
           '411 21 389 203 0  BC\n'
           '0 0 0  Post-2D coord\n'
           '0 0 520 200 0  View sets\n'
           '0 0 0  Ask temp\n'
           '2 682 480 89 1  Message window\n'
           '700 21 100 266 0  Temp along line\n'
           '240 21 560 460 0  Temp along line\n'
           '0 0 560 380 0  Chart\n')
ODD_NUMBERS = [b"1e38", b"-1e38", b"3.4E38", b"1e300", b"-1", b"-99999", b"0", b"NaN", b"inf",
               b"-inf", b"", b"x#", b"2147483648", b"-2147483649", b"1e-45", b"1e", b"--5",
               b"0x10", b"99999999999999999999", b"1,5", b"4294967296", b"1e-7"]


def crlf(text):
    return text.replace("\n", "\r\n").encode("cp1252")


def sha(path):
    return hashlib.sha256(path.read_bytes()).hexdigest()


def snapshot(folder):
    return {p.name: sha(p) for p in folder.iterdir() if p.is_file()}


def run(program, folder, args, home, timeout):
    env = dict(os.environ, HOME=str(home), XDG_CONFIG_HOME=str(home / ".config"),
               QT_QPA_PLATFORM="offscreen",
               ASAN_OPTIONS="detect_leaks=0:halt_on_error=1:exitcode=86",
               UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:exitcode=87")
    env.pop("DISPLAY", None)
    env.pop("WAYLAND_DISPLAY", None)
    (home / ".config").mkdir(parents=True, exist_ok=True)
    proc = subprocess.Popen([str(program)] + args, cwd=folder, env=env, stdin=subprocess.DEVNULL,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, start_new_session=True)
    try:
        out, err = proc.communicate(timeout=timeout)
        return proc.returncode, out + err
    except subprocess.TimeoutExpired:
        os.killpg(proc.pid, signal.SIGKILL)
        out, err = proc.communicate()
        return None, out + err


# ---- seeds ---------------------------------------------------------------------------------

def make_seeds(program, writer, seeds, timeout):
    """The valid files every job starts from; the fields, records and desktop file are written
    by the program itself."""
    seeds.mkdir(parents=True, exist_ok=True)
    shutil.copy(ROOT / "examples/wall-with-thermal-bridge.dat", seeds / "wall.dat")
    shutil.copy(ROOT / "tests/data/preproc/SampleRoom.dat", seeds / "room.dat")
    wall = (seeds / "wall.dat").read_bytes()
    (seeds / "wallfun.dat").write_bytes(wall.replace(b"1  -10 0.04 outside", b"3  0.04 outside"))
    (seeds / "wall1d.dat").write_bytes(crlf(WALL1D))
    (seeds / "FENTO.DES").write_bytes(crlf(DESKTOP))
    (seeds / "WALLFUN.FUN").write_bytes(crlf(STEPS))
    (seeds / "WALLFUN.OPT").write_bytes(crlf(STEP_OPTIONS))
    shutil.copy(ROOT / "tests/data/options/WALL.OPT", seeds / "TEST.OPT")
    shutil.copy(Path(program).parent / "DEFAULT.MTL", seeds / "DEFAULT.MTL")
    if writer:
        subprocess.run([str(writer), str(seeds)], check=True)
    home = seeds.parent / "seed-home"
    for args in (["wall.dat", "s", "nowait", "y", "WALL.IJK", "r"],
                 ["wall.dat", "t", "1d", "x", "WALL.IJK", "y", "TR.IJK", "r", "TR.REC", "nowait"],
                 ["room.dat", "s", "nowait", "y", "ROOM.IJK"]):
        status, err = run(program, seeds, args, home, timeout)
        if status != 0:
            sys.exit(f"seed job {args} failed ({status}): {err.decode(errors='replace')}")
    (seeds / "BatchLog.txt").unlink()


# ---- damage --------------------------------------------------------------------------------

def damage_bytes(data, rng):
    data = bytearray(data)
    for _ in range(rng.randint(1, 3)):
        choice = rng.randrange(7)
        pos = rng.randrange(len(data) + 1) if data else 0
        if choice == 0 and data:                     # bit flips
            for _ in range(rng.randint(1, 8)):
                p = rng.randrange(len(data))
                data[p] ^= 1 << rng.randrange(8)
        elif choice == 1:                            # cut
            del data[rng.randrange(len(data) + 1):]
        elif choice == 2:                            # inserted bytes
            data[pos:pos] = bytes(rng.randrange(256) for _ in range(rng.randint(1, 16)))
        elif choice == 3:                            # lost bytes
            del data[pos:pos + rng.randint(1, 16)]
        elif choice == 4 and len(data) >= 4:         # a 4-byte value made odd
            p = rng.randrange(len(data) - 3) & ~3
            if rng.random() < 0.3:                   # a trailer or header value
                p = rng.choice([0, (len(data) - 12) & ~3, (len(data) - 8) & ~3, (len(data) - 4) & ~3])
            data[p:p + 4] = rng.choice([b"\xff\xff\xff\x7f", b"\x00\x00\x00\x80", b"\xff\xff\xff\xff",
                                        b"\x00\x00\xc0\x7f", b"\x00\x00\x80\x7f", b"\xff\xff\x7f\x7f",
                                        b"\x00\x00\x00\x00", b"\x00\x00\x80\xff", b"\x01\x00\x00\x00"])
        elif choice == 5 and data:                   # a doubled block
            p = rng.randrange(len(data))
            data[p:p] = data[p:p + rng.randint(1, 64)]
        elif data:                                   # one byte set to an edge value
            data[rng.randrange(len(data))] = rng.choice([0, 0x7f, 0x80, 0xff, 0x20, 0x0a])
    return bytes(data)


def damage_text(data, rng):
    lines = data.split(b"\r\n")
    for _ in range(rng.randint(1, 3)):
        choice = rng.randrange(9)
        n = rng.randrange(len(lines))
        if choice <= 2:                               # a number made odd
            tokens = [(m.start(), m.end()) for m in re.finditer(rb"-?\d+(\.\d*)?([eE][-+]?\d+)?", lines[n])]
            if tokens:
                a, b = rng.choice(tokens)
                lines[n] = lines[n][:a] + rng.choice(ODD_NUMBERS) + lines[n][b:]
        elif choice == 3:                             # a doubled line
            lines.insert(n, lines[n])
        elif choice == 4 and len(lines) > 1:          # a lost line
            del lines[n]
        elif choice == 5:                             # keywords mixed: a line's head from another
            other = lines[rng.randrange(len(lines))]
            cut = rng.randint(0, len(other))
            lines[n] = other[:cut] + lines[n][cut:]
        elif choice == 6:                             # a garbage or very long line
            lines.insert(n, rng.choice([b"\x00\x01\xff", b"\\RELAXATION=", b"9" * 5000,
                                        bytes(rng.randrange(32, 256) for _ in range(40))]))
        elif choice == 7:                             # line ends changed
            return damage_bytes(b"\r\n".join(lines).replace(b"\r\n", rng.choice([b"\n", b"\r"])), rng)
        else:
            return damage_bytes(b"\r\n".join(lines), rng)
    return b"\r\n".join(lines)


# ---- jobs ----------------------------------------------------------------------------------

def plan(kind, rng, seeds):
    """Files of the job (name -> bytes), the damaged file's name and the arguments."""
    seed = lambda name: (seeds / name).read_bytes()
    files = {"DEFAULT.MTL": seed("DEFAULT.MTL"), "FENTO.DES": seed("FENTO.DES")}
    wait = ["nowait"]
    wait += rng.choice([[], [], [], ["noopt"], ["noshowflows"], ["min"], ["optstep", "5"], ["w", "1.5"]])
    if kind == "q7p" or (kind == "mtl" and rng.random() < 0.5):
        files["WALL.Q7P"], files["WALL.MTL"] = seed("WALL.Q7P"), seed("WALL.MTL")
        # The automatic mesh runs level after level: a slow job, so a rare one.
        args = rng.choice([["WALL", "s"], ["wall.q7p", "s", "y", "OUT.IJK"], ["WALL", "t", "1h"]] * 4 +
                          [["WALL", "aut"]]) + wait + rng.choice([[], ["r"]])
        target = "WALL.Q7P" if kind == "q7p" else rng.choice(["WALL.MTL", "DEFAULT.MTL"])
        return files, target, args
    problem = rng.choice(["wall.dat", "room.dat", "wall1d.dat"])
    if kind == "fun" or (kind == "opt" and rng.random() < 0.25):
        problem = "wallfun.dat"
    files[problem] = seed(problem)
    base = problem[:-4].upper()
    args = [problem] + rng.choice([["s"], ["t", "1d"], ["s", "y", "OUT.IJK"], ["t", "6h"]]) + wait
    record = rng.choice([[], [], ["r"], ["r", "OTHER.REC"]])
    if problem == "wallfun.dat":
        files["WALLFUN.OPT"], files["WALLFUN.FUN"] = seed("WALLFUN.OPT"), seed("WALLFUN.FUN")
        args = [problem, "t", rng.choice(["1d", "2d", "3h"])] + rng.choice([[], ["y", "OUT.IJK"]]) + wait
    elif kind == "opt" or rng.random() < 0.5:
        files[base + ".OPT"] = seed(rng.choice(["TEST.OPT", "WALL.OPT"]))
    target = {"dat": problem, "opt": base + ".OPT", "des": "FENTO.DES", "mtl": "DEFAULT.MTL",
              "fun": "WALLFUN.FUN"}.get(kind)
    if kind == "ijk":
        field = "ROOM.IJK" if problem == "room.dat" else rng.choice(["WALL.IJK", "TR.IJK"])
        files["START.IJK"] = seed(field)
        target = "START.IJK"
        args = [problem] + rng.choice([["t", "1d"], ["s"], ["t", "2h", "y", "START.IJK"]]) + ["x", "START.IJK"] + wait
    if kind == "rec":
        files[base + ".REC"] = seed(rng.choice(["WALL.REC", "TR.REC"]))
        target = base + ".REC"
        args = [problem] + rng.choice([["s"], ["t", "1d"]]) + wait
        record = rng.choice([["r"], ["r", base + ".REC"]])
    return files, target, args + record


def written_by(args, files):
    """Files the job may write: its log, output file, field, record and a missing options file."""
    allowed = {"BatchLog.txt"}
    words = [a.lower() for a in args]
    base = args[0].upper().rsplit(".", 1)[0]
    for n, word in enumerate(words):
        if word == "y" and n + 1 < len(args):
            allowed.add(args[n + 1])
        if word == "r":   # the next argument, whatever it is, names the record
            value = args[n + 1] if n + 1 < len(args) else base
            allowed.add(value.upper().rsplit(".", 1)[0] + ".REC")
    if base + ".OPT" not in files and not args[0].lower().endswith(".q7p") and args[0] != "WALL":
        allowed.add(base + ".OPT")
    for name, data in files.items():          # the output file the options or project name
        for m in re.finditer(rb"OUTPUT_FILENAME=([^\r\n]*)", data, re.I):
            allowed.add(m.group(1).decode("cp1252").strip()[:100])
    allowed.add(base + ".OUT")
    return allowed


def judge(status, err, log, before, after, allowed):
    text = err.decode("utf-8", errors="replace")
    problems = []
    if status is None:
        problems.append("timeout")
    elif status not in (0, 1) or "runtime error:" in text or "Sanitizer" in text:
        problems.append(f"crash or sanitizer report (status {status})")
    for name, digest in before.items():
        if name not in after:
            problems.append(f"lost {name}")
        elif after[name] != digest and name not in allowed:
            problems.append(f"changed {name}")
        elif after[name] != digest and status != 0 and not name.upper().endswith((".OUT", ".TXT")):
            problems.append(f"changed {name} in a failed job")
    if status == 0 and "Calculation stopped at" not in log:
        problems.append("exit 0 without a finished run")
    results = log.rpartition("Calculation started at")[2]   # notices may quote a NaN read
    if status == 0 and re.search(r"(?<![\w.])-?(nan|inf)(?![\w])", results, re.I):
        problems.append("exit 0 with a result that is not finite")
    if status == 1 and not text.strip():
        problems.append("exit 1 with nothing on stderr")
    return problems


def job(number, kind, opts, lock, tally):
    try:
        damaged_job(number, kind, opts, lock, tally)
    except Exception as error:  # a fault of this script, not of the program
        print(f"job {number}: {error!r}", file=sys.stderr, flush=True)


def damaged_job(number, kind, opts, lock, tally):
    rng = random.Random(opts.seed * 1000003 + number)
    files, target, args = plan(kind, rng, opts.seeds)
    data = files[target]
    text_kind = kind in ("dat", "opt", "rec", "des", "fun") and not target.endswith(".MTL")
    for _ in range(20):                        # a damage that changes nothing is no test
        damaged = damage_text(data, rng) if text_kind else damage_bytes(data, rng)
        if damaged != data:
            break
    files[target] = damaged
    folder = opts.out / f"{kind}-{number:05d}"
    shutil.rmtree(folder, ignore_errors=True)
    work = folder / "work"
    work.mkdir(parents=True)
    for name, content in files.items():
        (work / name).write_bytes(content)
    (folder / "command.json").write_text(json.dumps({"kind": kind, "target": target, "args": args}))
    problems, status = check(opts, folder, files, args)
    with lock:
        tally.setdefault(kind, {"inputs": 0})
        tally[kind]["inputs"] += 1
        tally[kind][f"status {status}"] = tally[kind].get(f"status {status}", 0) + 1
        for p in problems:
            key = p.split(" ")[0] if not p.startswith("exit") else p
            tally[kind][key] = tally[kind].get(key, 0) + 1
        done = sum(t["inputs"] for t in tally.values())
        if done % 200 == 0:
            (opts.out / "tally.json").write_text(json.dumps(tally, indent=1, sort_keys=True))
        if problems:
            print(f"{folder.name}: {'; '.join(problems)}  [{target}] {' '.join(args)}", flush=True)
    if not problems and not opts.keep:
        shutil.rmtree(folder)


def check(opts, folder, files, args):
    work = folder / "work"
    inputs = folder / "inputs"
    shutil.rmtree(inputs, ignore_errors=True)
    shutil.copytree(work, inputs)
    before = snapshot(work)
    status, err = run(opts.program, work, args, folder / "home", opts.timeout)
    log_path = work / "BatchLog.txt"
    log = log_path.read_bytes().decode("cp1252", errors="replace") if log_path.exists() else ""
    problems = judge(status, err, log, before, snapshot(work), written_by(args, files))
    (folder / "stderr.txt").write_bytes(err)
    (folder / "result.txt").write_text(f"status {status}\n" + "\n".join(problems) + "\n")
    return problems, status


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--program", type=Path, required=True)
    parser.add_argument("--project-writer", type=Path)
    parser.add_argument("--out", type=Path, required=True)
    parser.add_argument("--jobs", type=int, default=400)
    parser.add_argument("--kinds", default=",".join(KINDS))
    parser.add_argument("--first", type=int, default=0, help="number of the first job")
    parser.add_argument("--parallel", type=int, default=3)
    parser.add_argument("--timeout", type=float, default=120)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--keep", action="store_true", help="keep the folders of good jobs too")
    parser.add_argument("--replay", type=Path, help="a finding's folder: run its job again")
    opts = parser.parse_args()
    opts.program = opts.program.resolve()
    opts.out = opts.out.resolve()
    opts.seeds = opts.out / "seeds"
    if opts.replay:
        folder = opts.replay.resolve()
        command = json.loads((folder / "command.json").read_text())
        shutil.rmtree(folder / "work")
        shutil.copytree(folder / "inputs", folder / "work")
        files = {p.name: p.read_bytes() for p in (folder / "inputs").iterdir()}
        problems, status = check(opts, folder, files, command["args"])
        print(f"status {status}: {'; '.join(problems) or 'no finding'}")
        print((folder / "stderr.txt").read_text(errors="replace")[-3000:])
        return
    if not (opts.seeds / "TR.REC").exists():
        make_seeds(opts.program, opts.project_writer, opts.seeds, opts.timeout)
    kinds = [k for k in opts.kinds.split(",") if k]
    if "q7p" in kinds and not (opts.seeds / "WALL.Q7P").exists():
        sys.exit("projects need --project-writer")
    lock, tally = threading.Lock(), {}
    with ThreadPoolExecutor(opts.parallel) as pool:
        for n in range(opts.first, opts.first + opts.jobs):
            pool.submit(job, n, kinds[n % len(kinds)], opts, lock, tally)
    (opts.out / "tally.json").write_text(json.dumps(tally, indent=1, sort_keys=True))
    print(json.dumps(tally, indent=1, sort_keys=True))


if __name__ == "__main__":
    main()
