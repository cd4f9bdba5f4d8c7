"""Independent readers for the parts of an Excel 97-2003 file that xlrd does
not expose: the BIFF record sequence, the VBA compression and the
obfuscated protection fields of a macro project."""

import struct

import olefile


def records(stream):
    """Yields (type, body) for each BIFF record of a stream."""
    at = 0
    while at + 4 <= len(stream):
        rtype, length = struct.unpack_from("<HH", stream, at)
        yield rtype, stream[at + 4:at + 4 + length]
        at += 4 + length


def substreams(stream):
    """Splits a workbook stream into lists of (type, body), one per BOF...EOF."""
    parts, current = [], None
    for rtype, body in records(stream):
        if rtype == 0x0809:
            current = []
        if current is not None:
            current.append((rtype, body))
        if rtype == 0x000A and current is not None:
            parts.append(current)
            current = None
    return parts


def unicode_string(body, at=0, length_bytes=2):
    """An XLUnicodeString (16-bit count) or ShortXLUnicodeString (8-bit count)."""
    if length_bytes == 2:
        count = struct.unpack_from("<H", body, at)[0]
    else:
        count = body[at]
    flags = body[at + length_bytes]
    start = at + length_bytes + 1
    if flags & 1:
        return body[start:start + 2 * count].decode("utf-16-le")
    return body[start:start + count].decode("latin-1")


def decompress(data):
    """The VBA file format's decompression of a CompressedContainer."""
    if not data or data[0] != 1:
        raise ValueError("no compressed container signature")
    out = bytearray()
    at = 1
    while at < len(data):
        header = struct.unpack_from("<H", data, at)[0]
        size = (header & 0x0FFF) + 3
        if (header >> 12) & 7 != 3:
            raise ValueError("bad chunk signature")
        compressed = header & 0x8000
        end = at + size
        at += 2
        start = len(out)
        if not compressed:
            out += data[at:at + 4096]
            at += 4096
            continue
        while at < end:
            flags = data[at]
            at += 1
            for bit in range(8):
                if at >= end:
                    break
                if not flags & (1 << bit):
                    out.append(data[at])
                    at += 1
                    continue
                token = struct.unpack_from("<H", data, at)[0]
                at += 2
                difference = len(out) - start
                bit_count = max((difference - 1).bit_length(), 4)
                length_mask = 0xFFFF >> bit_count
                offset = (token >> (16 - bit_count)) + 1
                length = (token & length_mask) + 3
                if offset > difference:
                    raise ValueError("copy token before the chunk start")
                for _ in range(length):
                    out.append(out[-offset])
        if len(out) - start > 4096:
            raise ValueError("chunk longer than 4096 bytes")
    return bytes(out)


def decrypt(hex_text):
    """The data of an obfuscated protection field (CMG, DPB, GC)."""
    b = bytes.fromhex(hex_text)
    seed, version_enc, proj_key_enc = b[0], b[1], b[2]
    if seed ^ version_enc != 2:
        raise ValueError("bad version")
    proj_key = seed ^ proj_key_enc
    unencrypted1, encrypted1, encrypted2 = proj_key, proj_key_enc, version_enc
    plain = []
    for byte_enc in b[3:]:
        byte = byte_enc ^ ((encrypted2 + unencrypted1) & 0xFF)
        plain.append(byte)
        encrypted2, encrypted1, unencrypted1 = encrypted1, byte_enc, byte
    ignored = (seed & 6) // 2
    length = struct.unpack("<I", bytes(plain[ignored:ignored + 4]))[0]
    data = bytes(plain[ignored + 4:])
    if len(data) != length:
        raise ValueError("length mismatch")
    return proj_key, data


def dir_records(data):
    """(id, payload) of the decompressed dir stream; PROJECTVERSION has a fixed size."""
    at, out = 0, []
    while at < len(data):
        rid, size = struct.unpack_from("<HI", data, at)
        if rid == 0x0009:
            size = 6
        out.append((rid, data[at + 6:at + 6 + size]))
        at += 6 + size
    return out


def open_ole(path):
    return olefile.OleFileIO(path)
