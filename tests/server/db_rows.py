"""Database files for the transfer test, through Python's own sqlite3 module.

  db_rows.py fill FILE    adds to every table one row with a value in every
                          column (the one-row tables get new values in theirs):
                          code page 1251 texts, reals that only the shortest
                          exact form keeps, integers, a large key
  db_rows.py same A B [TABLE.COLUMN ...]
                          exits 0 when every table of A holds exactly the rows
                          of B (values and their storage classes), the named
                          columns aside, else prints the first difference and
                          exits 1
"""
import sqlite3
import sys


def text(name):
    return name.decode() if isinstance(name, bytes) else name


def tables(db):
    return [text(r[0]) for r in db.execute(
        "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name")]


def columns(db, table):
    return [(text(r[1]), text(r[2])) for r in db.execute(f'PRAGMA table_info("{table}")')]


def fill(path):
    db = sqlite3.connect(path)
    for number, table in enumerate(tables(db)):
        names, values, marks = [], [], []
        for position, (name, declared) in enumerate(columns(db, table)):
            names.append(f'"{name}"')
            if declared == "INTEGER":
                values.append(9_000_000_000 + number)
                marks.append("?")
            elif declared == "NUMERIC":
                # A whole number in the first numeric column, reals after it.
                values.append(42 if position == 0 else 1 / 3 + number * 1e6 + position)
                marks.append("?")
            else:
                text = f"«{table}.{name}» № Ёё 'кавычки' \"и\" €"
                values.append(text.encode("cp1251"))
                marks.append("CAST(? AS TEXT)")
        declared = [d for _, d in columns(db, table)]
        if "INTEGER" not in declared:
            # A one-row table keeps its one row, with every value replaced.
            sets = ", ".join(f"{n} = {m}" for n, m in zip(names, marks))
            db.execute(f'UPDATE "{table}" SET {sets}', values)
            continue
        db.execute(f'INSERT INTO "{table}" ({", ".join(names)}) VALUES ({", ".join(marks)})',
                   values)
    db.commit()
    db.close()


def rows(db, table, skipped=()):
    names = [name for name, _ in columns(db, table) if f"{table}.{name}" not in skipped]
    select = ", ".join(f'typeof("{n}"), "{n}"' for n in names)
    found = [tuple(r) for r in db.execute(f'SELECT {select} FROM "{table}"')]
    return sorted(found, key=repr)


def same(a, b, skipped):
    first, second = sqlite3.connect(a), sqlite3.connect(b)
    first.text_factory = second.text_factory = bytes
    if tables(first) != tables(second):
        print("tables differ")
        return 1
    for table in tables(first):
        left, right = rows(first, table, skipped), rows(second, table, skipped)
        if left != right:
            print(f"{table}: {len(left)} rows against {len(right)}")
            for l, r in zip(left, right):
                if l != r:
                    print(f"  {l}\n  {r}")
                    break
            return 1
    if second.execute("PRAGMA integrity_check").fetchone()[0] != b"ok":
        print("integrity check failed")
        return 1
    return 0


if __name__ == "__main__":
    if sys.argv[1] == "fill":
        fill(sys.argv[2])
        sys.exit(0)
    sys.exit(same(sys.argv[2], sys.argv[3], sys.argv[4:]))
