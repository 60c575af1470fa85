#!/usr/bin/env bash
# clang-tidy 16 over the project's own sources, with the checks of .clang-tidy.
#
#   tools/tidy.sh [FILE...]     every source of the default build (or only FILEs); fails with the
#                               findings of each file that has any
#
# It reads the default preset's compile_commands.json and its dependency lists (run it after
# `cmake --build --preset default`: the generated files must exist). A source whose text, flags
# and included files (project and system headers alike), the checks and clang-tidy itself are as
# they were at its last clean run is not checked again: the clean runs are kept in
# build/tidy-cache/. The sources run in parallel, one a core (CANTALUZ_JOBS to change).
# The tests and benchmarks get the checks without the static analyser, which costs more than all
# the others together and finds little in a test's straight lines.
set -euo pipefail
cd "$(dirname "$0")/.."
CLANG_TIDY=${CLANG_TIDY:-clang-tidy-16}
if ! command -v "$CLANG_TIDY" >/dev/null; then
  echo "tidy: $CLANG_TIDY is missing (tools/setup.sh installs it)" >&2
  exit 1
fi
if [ ! -e build/default/compile_commands.json ]; then
  cmake --preset default >/dev/null
fi
export CLANG_TIDY
exec python3 - "$@" <<'EOF'
import concurrent.futures, hashlib, json, os, shlex, subprocess, sys, time

root = os.getcwd()
build = os.path.join(root, "build", "default")
cache = os.path.join(root, "build", "tidy-cache")
tidy = os.environ["CLANG_TIDY"]
jobs = int(os.environ.get("CANTALUZ_JOBS") or len(os.sched_getaffinity(0)))
os.makedirs(cache, exist_ok=True)

entries = {}
for e in json.load(open(os.path.join(build, "compile_commands.json"))):
    path = os.path.normpath(os.path.join(e["directory"], e["file"]))
    rel = os.path.relpath(path, root)
    # The build's own generated sources (the layers' header checks) are not the project's.
    if rel.startswith("..") or rel.startswith("build" + os.sep):
        continue
    entries[rel] = e
wanted = [os.path.relpath(os.path.abspath(f), root) for f in sys.argv[1:]] or sorted(entries)
unknown = [f for f in wanted if f not in entries]
if unknown:
    sys.exit("tidy: not in the default build: " + " ".join(unknown))

# Each object's inputs, as ninja recorded them at the last build.
deps, current = {}, None
listing = subprocess.run(["ninja", "-C", build, "-t", "deps"], capture_output=True, text=True).stdout
for line in listing.splitlines():
    if line and not line[0].isspace():
        current = deps.setdefault(line.split(":")[0], []) if "(VALID)" in line else None
    elif current is not None and line.strip():
        current.append(line.strip())

digests = {}
def digest(path):
    if path not in digests:
        try:
            with open(os.path.join(build, path), "rb") as f:
                digests[path] = hashlib.sha256(f.read()).hexdigest()
        except OSError:
            digests[path] = "missing"
    return digests[path]

version = subprocess.run([tidy, "--version"], capture_output=True, text=True).stdout
config = open(os.path.join(root, ".clang-tidy"), "rb").read()

def extra(rel):
    return ["--checks=-clang-analyzer-*"] if rel.split(os.sep)[0] in ("tests", "bench") else []

def key(rel):
    e = entries[rel]
    args = shlex.split(e["command"])
    output = args[args.index("-o") + 1] if "-o" in args else None
    inputs = deps.get(output)
    if not inputs:
        return None  # not built yet: nothing says what it includes
    h = hashlib.sha256()
    for part in (version.encode(), config, e["command"].encode(), " ".join(extra(rel)).encode()):
        h.update(part + b"\0")
    h.update((rel + " " + digest(os.path.join(root, rel)) + "\n").encode())
    for path in inputs:
        h.update((path + " " + digest(path) + "\n").encode())
    return h.hexdigest()

def check(rel):
    k = key(rel)
    if k and os.path.exists(os.path.join(cache, k)):
        return rel, True, "", True
    run = subprocess.run([tidy, "-p", build, "--quiet", *extra(rel), rel], capture_output=True, text=True)
    ok = run.returncode == 0
    if ok and k:
        open(os.path.join(cache, k), "w").close()
    findings = [l for l in (run.stdout + run.stderr).splitlines()
                if l and not l.endswith("warnings generated.") and not l.startswith("Suppressed ")
                and not l.startswith("Use -header-filter")]
    return rel, ok, "\n".join(findings), False

start = time.monotonic()
failed, cached = [], 0
with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
    # The largest first, so that no long source is left to run alone at the end.
    for rel, ok, text, hit in pool.map(check, sorted(wanted, key=lambda f: -os.path.getsize(f))):
        cached += hit
        if not ok:
            failed.append(rel)
            print(text, flush=True)
seconds = time.monotonic() - start
if failed:
    print(f"tidy: findings in {len(failed)} of {len(wanted)} sources: " + " ".join(failed))
    sys.exit(1)
print(f"tidy: {len(wanted)} sources clean ({cached} unchanged since their last clean run), {seconds:.0f} s with {jobs} jobs")
EOF
