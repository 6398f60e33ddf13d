# The arithmetic of the simulated Dorvik rover's position loop (docs/tuning-model.md).
fraction-bits = 8        # of b0 ... c1: 256 is 1.0
sample-period = 0.004    # seconds: the loop runs at 250 Hz
drive-centre = 512       # the pulse width that stands still
drive-low = 0            # full reverse
drive-high = 1024        # full forward
rounding = floor         # filter outputs drop their fraction bits by an arithmetic shift
loop = error-through-g   # E = R - Hd(z) C, drive = Gd(z) E
reference-level = 250    # Position control steps a square wave every 250 samples
