#!/usr/bin/env python3
"""Signal trials: batch jobs of the sample wall get SIGINT, SIGTERM or SIGHUP at a random moment
(0-4 s after their start); afterwards every file the job writes must be whole: the log ends with a
whole line, the output file with its stop or CPU-time line, a field has whole records and no field
follows a stop, a record is not empty, no temporary file is left, and a job that fails says why.

  scripts/batch-signal-trials.py build/n130/fento examples/wall-with-thermal-bridge.dat 60 7
  (program, sample, number of trials, seed; prints the figures and each finding)
"""
import os, random, shutil, signal, subprocess, sys, tempfile, time
from pathlib import Path

program, sample, trials, seed = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
rng = random.Random(seed)
root = Path(tempfile.mkdtemp(prefix="sigtrials-"))
env = dict(os.environ)
for v in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"):
    env.pop(v, None)
env["HOME"] = str(root / "home"); env["XDG_CONFIG_HOME"] = str(root / "home/.config")
os.makedirs(env["XDG_CONFIG_HOME"], exist_ok=True)
JOBS = [["s", "nowait", "y", "OUT.IJK", "r"], ["t", "2h", "nowait", "y", "OUT.IJK", "r"],
        ["s", "y", "OUT.IJK", "r"], ["t", "30d", "nowait", "y", "OUT.IJK"]]
findings = []
counts = {"stopped": 0, "ended": 0}
for n in range(trials):
    work = root / f"t{n}"
    work.mkdir()
    shutil.copy(sample, work / "wall.dat")
    (work / "WALL.OPT").write_bytes(b"\\VERSION=6.03\r\n\\OUTPUT_WRITETOFILE=1\r\n")
    args = rng.choice(JOBS)
    sig = rng.choice([signal.SIGINT, signal.SIGTERM, signal.SIGHUP])
    delay = rng.uniform(0.0, 4.0)
    p = subprocess.Popen([program, "wall.dat", *args], cwd=work, env=env,
                         stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    time.sleep(delay)
    if p.poll() is None:
        p.send_signal(sig)
    try:
        _, err = p.communicate(timeout=120)
    except subprocess.TimeoutExpired:
        p.kill(); findings.append((n, args, sig, delay, "hang")); continue
    rc = p.returncode
    problems = []
    log = (work / "BatchLog.txt").read_bytes() if (work / "BatchLog.txt").exists() else b""
    if log and not log.endswith(b"\r\n"): problems.append("log cut")
    lines = log.decode("cp1252").split("\r\n")[:-1]
    if rc not in (0, 1): problems.append(f"exit {rc}")
    if rc == 1:
        counts["stopped"] += 1
        if not err.strip(): problems.append("exit 1 without stderr")
        if (work / "OUT.IJK").exists() and "stopped by SIG" in (lines[-1] if lines else ""):
            problems.append("field written after a stop")
    else:
        counts["ended"] += 1
    out = work / "WALL.OUT"
    if out.exists():
        text = out.read_bytes()
        if text and not text.rstrip(b"\r\n").split(b"\r\n")[-1].startswith((b"CPU time=", b"Calculation stopped at")):
            problems.append("output file cut")
    ijk = work / "OUT.IJK"
    if ijk.exists() and (ijk.stat().st_size % 4 != 0 or ijk.stat().st_size < 20):
        problems.append("field cut")
    rec = work / "WALL.REC"
    if rec.exists() and rec.stat().st_size == 0: problems.append("empty record")
    if any(x.name.startswith(".") and ".tmp" in x.name for x in work.iterdir()): problems.append("temporary file left")
    if problems: findings.append((n, args, sig.name, round(delay, 2), problems, err.decode()[-300:]))
print(f"trials={trials} stopped={counts['stopped']} ended={counts['ended']} findings={len(findings)}")
for f in findings: print(f)
shutil.rmtree(root, ignore_errors=True)
