"""PIL's GIF encoder on the frames of a GIF: the yardstick of the recorder's benchmark.

    pil_gif.py IN.gif OUT.gif

Decodes every frame of IN.gif as a player shows it (the whole picture, in its colours) and its
delay, then times PIL writing them as one animated GIF (its own choice of what each frame
stores), and prints the frames, the milliseconds a frame took and the size of OUT.gif.
"""
import os
import sys
import time

from PIL import Image


def main():
    source, target = sys.argv[1], sys.argv[2]
    gif = Image.open(source)
    frames, delays = [], []
    for n in range(gif.n_frames):
        gif.seek(n)
        delays.append(gif.info.get("duration", 0))
        frames.append(gif.convert("RGB"))
    palette = frames[0].quantize(colors=16)
    pictures = [f.quantize(palette=palette, dither=Image.Dither.NONE) for f in frames]
    best = None
    for _ in range(3):
        start = time.process_time()
        pictures[0].save(target, save_all=True, append_images=pictures[1:], duration=delays,
                         loop=0, disposal=1)
        spent = time.process_time() - start
        best = spent if best is None else min(best, spent)
    print(f"PIL {Image.__version__}: {len(pictures)} frames, "
          f"{1000 * best / len(pictures):.3f} ms a frame, {os.path.getsize(target)} bytes")


if __name__ == "__main__":
    main()
