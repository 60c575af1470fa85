"""What the content build's scripts share: whether an output is up to date with its sources, and
running a tool with its failure told in full."""

import subprocess
from pathlib import Path


def fresh(output: Path, *sources: Path) -> bool:
    """True when `output` exists and is no older than any of the `sources` that exist."""
    if not output.exists():
        return False
    newest = max((s.stat().st_mtime for s in sources if s.exists()), default=0)
    return output.stat().st_mtime >= newest


def run(cmd, what: str = None, data: bytes = None) -> bytes:
    """Runs `cmd` (with `data` on its input) and returns what it wrote; a failure raises with
    `what` it was making (else the whole command) and the end of the tool's own message."""
    result = subprocess.run(cmd, input=data, capture_output=True)
    if result.returncode != 0:
        said = result.stderr.decode(errors="replace").strip()[-2000:]
        where = f"{what}: {cmd[0]}" if what else " ".join(map(str, cmd))
        raise RuntimeError(f"{where} failed:\n{said}")
    return result.stdout
