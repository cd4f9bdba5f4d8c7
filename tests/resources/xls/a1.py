"""Cell addresses in A1 notation: columns A, B, ... Z, AA, ...; rows from 1.
The functions give 0-based indexes, as the readers count."""


def column_index(letters):
    """'A' -> 0, 'AA' -> 26."""
    n = 0
    for ch in letters:
        n = n * 26 + ord(ch) - ord("A") + 1
    return n - 1


def column_name(index):
    """0 -> 'A', 26 -> 'AA'."""
    name = ""
    index += 1
    while index:
        index, rest = divmod(index - 1, 26)
        name = chr(ord("A") + rest) + name
    return name


def address(a1):
    """'B3' -> (row 2, column 1)."""
    letters = a1.rstrip("0123456789")
    return int(a1[len(letters):]) - 1, column_index(letters)
