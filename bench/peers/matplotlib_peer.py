"""The matplotlib side of run-peers: the same pictures as lumaplot_peer, with
the Agg backend at 640 x 350 pixels (6.4 x 3.5 inches at 100 dpi), printed
times in seconds, one line per repetition after one warm-up.

    python3 matplotlib_peer.py one  OUT.png REPS
    python3 matplotlib_peer.py many OUTDIR COUNT REPS
    python3 matplotlib_peer.py big  OUT.png POINTS REPS

A repetition draws a new figure and writes it; the data are made before the
clock starts.
"""
import sys
import time

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
import numpy as np  # noqa: E402

DEMO_TITLE = "Plot(X,Y) Procedure.      Lumaplot 3.0"
BIG_TITLE = "One Curve Of 10^7 Points.   Lumaplot 3.0"


def picture(path, xs, ys, title):
    fig, ax = plt.subplots(figsize=(6.4, 3.5), dpi=100)
    for x, y in zip(xs, ys):
        ax.plot(x, y, linewidth=1)
    ax.set_title(title)
    ax.set_xlabel("Label X")
    ax.set_ylabel("Label Y")
    ax.grid(True)
    fig.subplots_adjust(bottom=0.14)  # room for the X label at this size
    fig.savefig(path, dpi=100)
    plt.close(fig)


def timed(reps, repetition):
    repetition()  # warm-up
    for _ in range(reps):
        start = time.perf_counter()
        repetition()
        print(f"{time.perf_counter() - start:.9f}", flush=True)


def main(argv):
    mode, out = argv[1], argv[2]
    if mode in ("one", "many"):
        j = np.arange(1, 26, dtype=float)
        xs = [4.8 * j - 0.3 * i for i in range(1, 17)]
        ys = [0.8 * (i + 20) * np.sin(i * j / 60.0) for i in range(1, 17)]
        if mode == "one":
            timed(int(argv[3]), lambda: picture(out, xs, ys, DEMO_TITLE))
        else:
            count, reps = int(argv[3]), int(argv[4])

            def many():
                for k in range(1, count + 1):
                    picture(f"{out}/{k:03d}.png", xs, ys, DEMO_TITLE)

            timed(reps, many)
    elif mode == "big":
        points, reps = int(argv[3]), int(argv[4])
        x = np.linspace(0.0, 120.0, points)
        y = 16.8 * np.sin(x / 8)
        timed(reps, lambda: picture(out, [x], [y], BIG_TITLE))
    else:
        sys.exit("usage: matplotlib_peer.py one|many|big ...")


if __name__ == "__main__":
    main(sys.argv)
