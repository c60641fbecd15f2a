# The gnuplot side of run-peers: the same pictures as lumaplot_peer, one
# whole process per run.
#   gnuplot -c gnuplot_peer.gp TERMINAL one  OUT.png
#   gnuplot -c gnuplot_peer.gp TERMINAL many OUTDIR COUNT
#   gnuplot -c gnuplot_peer.gp TERMINAL file OUT.png DATA.bin
# TERMINAL is png (libgd) or pngcairo. DATA.bin holds the curve as pairs of
# little-endian doubles (x, y).
terminal = ARG1
mode = ARG2
out = ARG3
eval sprintf("set terminal %s size 640,350", terminal)
set grid
set xlabel "Label X"
set ylabel "Label Y"
set key off

if (mode eq "file") {
  data = ARG4
  set title "One Curve From A Binary File.   Lumaplot 3.0" noenhanced
  set output out
  plot data binary format="%float64%float64" using 1:2 with lines lw 1
  unset output
  exit
}

# The demonstration's 25 x 16 points.
set print $demo
do for [j = 1:25] {
  line = ""
  do for [i = 1:16] {
    line = line . sprintf(" %.17g %.17g", 4.8 * j - 0.3 * i, 0.8 * (i + 20) * sin(i * j / 60.0))
  }
  print line
}
set print "-"
set title "Plot(X,Y) Procedure.      Lumaplot 3.0" noenhanced

if (mode eq "one") {
  set output out
  plot for [i = 1:16] $demo using 2 * i - 1:2 * i with lines lw 1
  unset output
}
if (mode eq "many") {
  count = int(ARG4)
  do for [k = 1:count] {
    set output sprintf("%s/%03d.png", out, k)
    plot for [i = 1:16] $demo using 2 * i - 1:2 * i with lines lw 1
    unset output
  }
}
