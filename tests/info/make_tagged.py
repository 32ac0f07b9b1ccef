#!/usr/bin/python3
"""Writes tagged media files of every kind the tag reader knows: make_tagged.py OUT [COPIES].

Each file is a short tone from GStreamer's encoders with tags written by mutagen, or by hand
where mutagen writes no such tag (RIFF INFO, AIFF text chunks, QuickTime user data). With
COPIES, each file and one the size of a real track (large_cover.mp3) are also copied COPIES
times into OUT/copies/NAME/ for the reading bench.
The front cover embedded in some of them is also written as OUT/front.png.
Runs with the system's Python, for which python3-mutagen is installed.
"""
import os
import shutil
import struct
import subprocess
import sys
import zlib

from mutagen import apev2, asf, flac, id3, mp4, oggvorbis, aiff, wave

OUT = sys.argv[1]
TONE = "audiotestsrc num-buffers=2 samplesperbuffer=441 ! audio/x-raw,rate=44100,channels=1"
BASES = {
    "mp3": "lamemp3enc",
    "ogg": "vorbisenc ! oggmux",
    "flac": "flacenc",
    "wma": "avenc_wmav2 ! asfmux",
    "wav": "wavenc",
    "aiff": "aiffmux",
    "m4a": "avenc_aac ! mp4mux",
    "mov": "audioconvert ! audio/x-raw,format=S16LE ! qtmux",
    "avi": "audioconvert ! audio/x-raw,format=S16LE ! avimux",
}


def base(kind):
    path = os.path.join(OUT, "base." + kind)
    if not os.path.exists(path):
        pipeline = f"{TONE} ! audioconvert ! {BASES[kind]} ! filesink location={path}"
        subprocess.run(["gst-launch-1.0", "-q"] + pipeline.split(), check=True)
    return path


def copy_of(kind, name):
    path = os.path.join(OUT, name)
    shutil.copyfile(base(kind), path)
    return path


def png(red, green, blue):
    """A one-pixel PNG."""

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 1, 1, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(bytes([0, red, green, blue])))
            + chunk(b"IEND", b""))


FRONT = png(255, 0, 0)
OTHER = png(0, 0, 255)


def cp932_as_latin1(text):
    """The text's CP932 bytes in a frame marked Latin-1, as Japanese taggers wrote them."""
    return text.encode("cp932").decode("latin-1")


def utf8_as_latin1(text):
    return text.encode("utf-8").decode("latin-1")


def id3v1_block(title=b"", artist=b"", album=b"", year=b"", comment=b"", track=0, genre=255):
    def field(value, width):
        return value[:width].ljust(width, b"\0")

    return (b"TAG" + field(title, 30) + field(artist, 30) + field(album, 30) + field(year, 4)
            + field(comment, 28) + bytes([0, track, genre]))


def append(path, data):
    with open(path, "ab") as f:
        f.write(data)


def riff_chunk(kind, data, little=True):
    size = struct.pack("<I" if little else ">I", len(data))
    return kind + size + data + (b"\0" if len(data) % 2 else b"")


def add_chunks(path, chunks, little=True):
    """Appends chunks to a RIFF or FORM file, dropping the INFO lists the muxer wrote."""
    data = open(path, "rb").read()
    order = "<I" if little else ">I"
    kept, at = data[:12], 12
    while at + 8 <= len(data):
        size = struct.unpack(order, data[at + 4:at + 8])[0]
        end = at + 8 + size + size % 2
        if data[at:at + 4] != b"LIST" or data[at + 8:at + 12] != b"INFO":
            kept += data[at:end]
        at = end
    kept += b"".join(chunks)
    open(path, "wb").write(kept[:4] + struct.pack(order, len(kept) - 8) + kept[8:])


def riff_info(fields):
    """A LIST INFO chunk of NUL-terminated texts."""
    return riff_chunk(b"LIST", b"INFO" + b"".join(riff_chunk(k, v + b"\0") for k, v in fields))


def add_quicktime_text(path, atoms):
    """Classic QuickTime text atoms in moov/udta; the movie atom must come last."""
    data = open(path, "rb").read()
    at = 0
    while at < len(data):
        size, kind = struct.unpack(">I4s", data[at:at + 8])
        if kind == b"moov":
            break
        at += size
    assert kind == b"moov" and at + size == len(data), "moov is not the last atom"
    entries = b""
    for kind, language, text in atoms:
        body = struct.pack(">HH", len(text), language) + text
        entries += struct.pack(">I", 8 + len(body)) + kind + body
    udta = struct.pack(">I", 8 + len(entries)) + b"udta" + entries
    moov = struct.pack(">I", size + len(udta)) + b"moov" + data[at + 8:] + udta
    open(path, "wb").write(data[:at] + moov)


def write_id3(path, frames, version, pictures=False):
    tags = id3.ID3()
    for frame in frames:
        tags.add(frame)
    if pictures:
        tags.add(id3.APIC(encoding=0, mime="image/png", type=0, desc="other", data=OTHER))
        tags.add(id3.APIC(encoding=0, mime="image/png", type=3, desc="front", data=FRONT))
    tags.save(path, v2_version=version, v1=0)


def make_all():
    T = id3.Encoding
    # ID3 version 2.3 in UTF-16, with two pictures of which the second is the front cover.
    write_id3(copy_of("mp3", "v23_utf16.mp3"), [
        id3.TIT2(encoding=T.UTF16, text="夜の曲"), id3.TPE1(encoding=T.UTF16, text="歌手"),
        id3.TALB(encoding=T.UTF16, text="アルバム"),
        id3.COMM(encoding=T.UTF16, lang="jpn", desc="", text="コメント"),
        id3.TYER(encoding=T.UTF16, text="2004"), id3.TCON(encoding=T.UTF16, text="(17)"),
        id3.TRCK(encoding=T.UTF16, text="3/12")], 3, pictures=True)
    write_id3(copy_of("mp3", "v24_utf8.mp3"), [
        id3.TIT2(encoding=T.UTF8, text="Café ☕"), id3.TPE1(encoding=T.UTF8, text="Sigur Rós"),
        id3.TDRC(encoding=T.UTF8, text="2011-05-01"), id3.TCON(encoding=T.UTF8, text="J-Pop"),
        id3.TRCK(encoding=T.UTF8, text="7")], 4)
    # Frames marked Latin-1 holding CP932, UTF-8 and real Latin-1.
    write_id3(copy_of("mp3", "v23_cp932.mp3"), [
        id3.TIT2(encoding=T.LATIN1, text=cp932_as_latin1("夜の曲")),
        id3.TPE1(encoding=T.LATIN1, text=cp932_as_latin1("ソング")),
        id3.TALB(encoding=T.LATIN1, text=cp932_as_latin1("Love 東京 2")),
        id3.COMM(encoding=T.LATIN1, lang="jpn", desc="", text=cp932_as_latin1("ｱﾆﾒの歌"))], 3)
    write_id3(copy_of("mp3", "v23_utf8_latin1.mp3"), [
        id3.TIT2(encoding=T.LATIN1, text=utf8_as_latin1("夜の曲"))], 3)
    write_id3(copy_of("mp3", "v23_latin1.mp3"), [
        id3.TIT2(encoding=T.LATIN1, text="Café"), id3.TPE1(encoding=T.LATIN1, text="Motörhead"),
        id3.TALB(encoding=T.LATIN1, text="Canção"), id3.COMM(encoding=T.LATIN1, lang="eng",
                                                              desc="", text="Größe")], 3)
    # Version 2 over version 1, field by field.
    both = copy_of("mp3", "both.mp3")
    write_id3(both, [id3.TIT2(encoding=T.UTF16, text="New title")], 4)
    append(both, id3v1_block(title=b"Old title", artist=b"Old artist", year=b"1999", track=5,
                             genre=17))
    # Only a version 1 tag: UTF-8, with a character cut by the field's width; Latin-1.
    v1_utf8 = copy_of("mp3", "v1_utf8.mp3")
    append(v1_utf8, id3v1_block(title="夜の曲".encode(), artist="aあいうえおかきくけこ".encode()))
    v1_latin1 = copy_of("mp3", "v1_latin1.mp3")
    append(v1_latin1, id3v1_block(title="Café".encode("latin-1"),
                                  artist="Beyoncé".encode("latin-1"), genre=8))
    ape = apev2.APEv2()
    ape.update({"Title": "Ape title", "Artist": "Ape artist", "Album": "Ape album",
                "Year": "2001", "Track": "2/10", "Genre": "Jazz"})
    ape.save(copy_of("mp3", "ape.mp3"))

    ogg = oggvorbis.OggVorbis(copy_of("ogg", "vorbis.ogg"))
    ogg.update({"title": "Ogg の歌", "artist": "Ogg artist", "album": "Ogg album",
                "description": "Ogg comment", "date": "2019", "genre": "Rock",
                "tracknumber": "4"})
    ogg.save()
    flac_file = flac.FLAC(copy_of("flac", "tags.flac"))
    flac_file.tags.clear()  # the encoder's own description
    flac_file.update({"title": "FLAC title", "artist": "FLAC artist"})
    picture = flac.Picture()
    picture.type, picture.mime, picture.data = 3, "image/png", FRONT
    flac_file.add_picture(picture)
    flac_file.save()
    wma = asf.ASF(copy_of("wma", "tags.wma"))
    wma.update({"Title": ["WMA の題"], "Author": ["WMA artist"], "WM/AlbumTitle": ["WMA album"],
                "Description": ["WMA comment"], "WM/Year": ["2008"], "WM/Genre": ["Pop"],
                "WM/TrackNumber": ["6"]})
    wma.save()
    wav = wave.WAVE(copy_of("wav", "id3.wav"))
    wav.add_tags()
    wav.tags.add(id3.TIT2(encoding=T.UTF16, text="WAV の題"))
    wav.save(v2_version=3)
    info_wav = copy_of("wav", "info.wav")
    add_chunks(info_wav, [riff_info([(b"INAM", "夜の曲".encode("cp932")), (b"IART", b"Info artist"),
                                     (b"IPRD", b"Info album"), (b"ICMT", b"Info comment"),
                                     (b"ICRD", b"2001"), (b"IGNR", b"Jazz"), (b"IPRT", b"9")])])
    add_chunks(copy_of("avi", "info.avi"),
               [riff_info([(b"INAM", b"Movie title"), (b"IART", "監督".encode())])])
    aiff_file = aiff.AIFF(copy_of("aiff", "id3.aiff"))
    aiff_file.add_tags()
    aiff_file.tags.add(id3.TIT2(encoding=T.UTF16, text="AIFF の題"))
    aiff_file.save(v2_version=4)
    add_chunks(copy_of("aiff", "text.aiff"),
               [riff_chunk(b"NAME", b"Aiff name", False), riff_chunk(b"AUTH", b"Aiff author", False),
                riff_chunk(b"ANNO", "メモ".encode("cp932"), False)], little=False)
    m4a = mp4.MP4(copy_of("m4a", "tags.m4a"))
    m4a.update({"\xa9nam": "MP4 の題", "\xa9ART": "MP4 artist", "\xa9alb": "MP4 album",
                "\xa9cmt": "MP4 comment", "\xa9day": "2015", "\xa9gen": "Anime",
                "trkn": [(3, 10)], "covr": [mp4.MP4Cover(FRONT, mp4.MP4Cover.FORMAT_PNG)]})
    m4a.save()
    add_quicktime_text(copy_of("mov", "udta.mov"), [
        (b"\xa9nam", 11, "映画".encode("cp932")), (b"\xa9ART", 0x15C7, "Movie artist".encode()),
        (b"\xa9day", 0, b"1998-04-01")])
    copy_of("mp3", "untagged.mp3")
    open(os.path.join(OUT, "front.png"), "wb").write(FRONT)


def make_large():
    """A file the size of a real track: a minute of sound and a 300 KB cover picture."""
    path = os.path.join(OUT, "large_cover.mp3")
    pipeline = ("audiotestsrc num-buffers=6000 samplesperbuffer=441 ! audioconvert ! "
                f"lamemp3enc ! filesink location={path}")
    subprocess.run(["gst-launch-1.0", "-q"] + pipeline.split(), check=True)
    tags = id3.ID3()
    tags.add(id3.TIT2(encoding=id3.Encoding.UTF16, text="長い曲"))
    tags.add(id3.APIC(encoding=0, mime="image/jpeg", type=3, desc="",
                      data=b"\xff\xd8\xff" + os.urandom(300000)))
    tags.save(path, v2_version=3)


def make_copies(count):
    make_large()
    for name in sorted(os.listdir(OUT)):
        if name.startswith("base.") or not os.path.isfile(os.path.join(OUT, name)):
            continue
        if name.endswith(".png"):
            continue
        folder = os.path.join(OUT, "copies", name)
        os.makedirs(folder, exist_ok=True)
        for i in range(count):
            shutil.copyfile(os.path.join(OUT, name), os.path.join(folder, f"{i:03}-{name}"))


os.makedirs(OUT, exist_ok=True)
make_all()
if len(sys.argv) > 2:
    make_copies(int(sys.argv[2]))
