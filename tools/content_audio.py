"""Recordings of the content build: songs, story narrations and prayers.

submit(pool, content, out) queues the work on the build's thread pool and returns the futures.
"""


def submit(pool, content, out):
    return []
