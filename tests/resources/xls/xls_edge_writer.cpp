// Writes the workbooks and streams that test the writer at the limits of the
// file format into a folder: shared strings across CONTINUE records, every
// formula construct, compound-file streams around the mini-stream cut-off,
// and compressed module data across chunks.

#include "resources/xls/CompoundFile.h"
#include "resources/xls/VbaProject.h"
#include "resources/xls/WorkbookWriter.h"

#include <cstdio>
#include <fstream>
#include <string>

using namespace xls;

namespace {

std::string repeated(const std::string& utf8, size_t times) {
    std::string s;
    for (size_t i = 0; i < times; ++i)
        s += utf8;
    return s;
}

// 39 strings of 100 characters and one of 148 fill the SST record to exactly
// 8224 bytes (8 + 39 * 203 + 299); the next string opens a CONTINUE record, and
// a string of 5000 characters spans two more.
void sharedStrings(const std::filesystem::path& dir) {
    Workbook book("sst", "строки", Orientation::Portrait, 100);
    for (int i = 0; i < 39; ++i) {
        std::string s = std::to_string(1000 + i);
        s += repeated("ж", 100 - s.size());
        book.sheet.text("A" + std::to_string(i + 1), s);
    }
    book.sheet.text("A40", repeated("Щ", 148));
    book.sheet.text("A41", "следующая");
    book.sheet.text("A42", repeated("абвгд", 1000));
    book.sheet.text("A43", "A1"); // repeated strings share one entry
    book.sheet.text("B43", "A1");
    writeWorkbook(book, dir / "sst.xls");
}

// Every construct of the formula language, with the cached results the
// writer computes for them.
void formulas(const std::filesystem::path& dir) {
    Workbook book("formulas", "1", Orientation::Landscape, 50);
    Sheet& s = book.sheet;
    s.number("A1", 3);
    s.number("A2", 4);
    s.number("A3", 0);
    s.text("A4", "текст");
    const char* cases[] = {
        "=SUM(A1:A2)",
        "=SUM(A1,A2,5)",
        "=SUM(A1:A3,B1)",
        "=A1+A2*2",
        "=(A1+A2)*2",
        "=-A1+10/4",
        "=$A$1+A$2-$A3",
        "=A1/A2",
        "=IF(A3=0,0,A1/A3)",
        "=IF(A1>2,A1*2,-A1)",
        "=IF(A1<2,1)",
        "=A1<>A2",
        "=A1<=A2",
        "=A1>=3",
        "=2.5*A1",
        "=IF($A1=0,IF(A2=0,0,A2/A1),A1)",
        "=B1+B2",
        "=A1/A3",
        "=SUM(A1:A2)/2",
        "=70000*A1",
    };
    int row = 1;
    for (const char* f : cases)
        s.formula("B" + std::to_string(row++), f);
    writeWorkbook(book, dir / "formulas.xls");
}

// Streams just under, at and over the mini-stream cut-off, and one of a mini sector.
void cutOff(const std::filesystem::path& dir) {
    Storage root;
    for (size_t size : {64, 65, 4095, 4096, 4097, 9000}) {
        std::vector<uint8_t> data(size);
        for (size_t i = 0; i < size; ++i)
            data[i] = uint8_t((i * 7 + size) % 251);
        root.streams.push_back({"s" + std::to_string(size), data});
    }
    Storage sub;
    sub.name = "Вложенное";
    sub.streams.push_back({"x", std::vector<uint8_t>(100, 0x42)});
    root.storages.push_back(sub);
    writeCompoundFile(dir / "cutoff.ole", root);
}

// Data for the compression: text, a long run, and bytes that do not shrink.
void compression(const std::filesystem::path& dir) {
    std::vector<uint8_t> text;
    const std::string src = module1Source(Macros::All);
    while (text.size() < 10000)
        text.insert(text.end(), src.begin(), src.end());
    std::vector<uint8_t> run(5000, 'a');
    std::vector<uint8_t> noise;
    uint32_t x = 12345;
    for (int i = 0; i < 9000; ++i) {
        x = x * 1103515245 + 12345;
        noise.push_back(uint8_t(x >> 16));
    }
    for (auto [name, data] : {std::pair{"text", text},
                              {"run", run},
                              {"noise", noise},
                              {"empty", std::vector<uint8_t>()}}) {
        std::ofstream(dir / (std::string(name) + ".raw"), std::ios::binary)
            .write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
        const std::vector<uint8_t> packed = compressVba(data);
        std::ofstream(dir / (std::string(name) + ".vba"), std::ios::binary)
            .write(reinterpret_cast<const char*>(packed.data()), std::streamsize(packed.size()));
    }
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTDIR\n", argv[0]);
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir);
    sharedStrings(dir);
    formulas(dir);
    cutOff(dir);
    compression(dir);
    return 0;
}
