"""The matplotlib side of run-peers: the same pictures as lumaplot_peer, with
the Agg backend at 640 x 350 pixels (6.4 x 3.5 inches at 100 dpi), one whole
process per run (the interpreter and the imports count, as for a user).

    python3 matplotlib_peer.py one  OUT.png
    python3 matplotlib_peer.py many OUTDIR COUNT
    python3 matplotlib_peer.py file OUT.png DATA.bin
"""
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
import numpy as np  # noqa: E402

DEMO_TITLE = "Plot(X,Y) Procedure.      Lumaplot 3.0"
FILE_TITLE = "One Curve From A Binary File.   Lumaplot 3.0"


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


def main(argv):
    mode, out = argv[1], argv[2]
    if mode in ("one", "many"):
        j = np.arange(1, 26, dtype=float)
        xs = [4.8 * j - 0.3 * i for i in range(1, 17)]
        ys = [0.8 * (i + 20) * np.sin(i * j / 60.0) for i in range(1, 17)]
        if mode == "one":
            picture(out, xs, ys, DEMO_TITLE)
        else:
            for k in range(1, int(argv[3]) + 1):
                picture(f"{out}/{k:03d}.png", xs, ys, DEMO_TITLE)
    elif mode == "file":
        pairs = np.fromfile(argv[3], dtype="<f8").reshape(-1, 2)
        picture(out, [pairs[:, 0]], [pairs[:, 1]], FILE_TITLE)
    else:
        sys.exit("usage: matplotlib_peer.py one|many|file ...")


if __name__ == "__main__":
    main(sys.argv)
