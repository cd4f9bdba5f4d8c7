/*
 * Writes a Storage tree as an OLE2 compound file through libgsf. writeCompoundFile opens the
 * output, sets the root class id and calls fill, which writes each storage's streams first and
 * then recurses into its sub-storages, each with its own class id. A failed create, write or close
 * throws std::runtime_error.
 */
#include "resources/xls/CompoundFile.h"

#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-output-stdio.h>
#include <gsf/gsf-utils.h>

#include <stdexcept>
#include <utility>

namespace xls {

namespace {

constexpr unsigned BigSector = 512;
constexpr unsigned MiniSector = 64;

void fill(GsfOutfile* dir, const Storage& storage) {
    for (const Storage::Stream& s : storage.streams) {
        GsfOutput* child = gsf_outfile_new_child(dir, s.name.c_str(), FALSE);
        if (!child)
            throw std::runtime_error("cannot write stream " + s.name);
        bool written = true;
        // After the first failed write the && skips later gsf calls, but the stream's writer still
        // runs to its end.
        s.write([&](const uint8_t* data, size_t size) {
            written = written && gsf_output_write(child, size, data);
        });
        if (!written || !gsf_output_close(child))
            throw std::runtime_error("cannot write stream " + s.name);
        g_object_unref(child);
    }
    for (const Storage& sub : storage.storages) {
        GsfOutput* child = gsf_outfile_new_child(dir, sub.name.c_str(), TRUE);
        if (!child)
            throw std::runtime_error("cannot write storage " + sub.name);
        gsf_outfile_msole_set_class_id(GSF_OUTFILE_MSOLE(child), sub.clsid.data());
        fill(GSF_OUTFILE(child), sub);
        if (!gsf_output_close(child))
            throw std::runtime_error("cannot close storage " + sub.name);
        g_object_unref(child);
    }
}

} // namespace

// The bytes are moved into the lambda, so the stream owns them and hands them to the sink in one
// piece.
Storage::Stream::Stream(std::string name, std::vector<uint8_t> data)
    : name(std::move(name)),
      write([data = std::move(data)](const Sink& sink) { sink(data.data(), data.size()); }) {}

Storage::Stream::Stream(std::string name, std::function<void(const Sink&)> write)
    : name(std::move(name)), write(std::move(write)) {}

void writeCompoundFile(const std::filesystem::path& file, const Storage& root) {
    // gsf_init must precede any other libgsf call.
    gsf_init();
    GError* error = nullptr;
    GsfOutput* sink = gsf_output_stdio_new(file.c_str(), &error);
    if (!sink) {
        const std::string why = error ? error->message : "unknown error";
        if (error)
            g_error_free(error);
        throw std::runtime_error("cannot create " + file.string() + ": " + why);
    }
    GsfOutfile* ole = gsf_outfile_msole_new_full(sink, BigSector, MiniSector);
    // The outfile keeps its own reference to the sink, so this one can be dropped at once.
    g_object_unref(sink);
    gsf_outfile_msole_set_class_id(GSF_OUTFILE_MSOLE(ole), root.clsid.data());
    fill(ole, root);
    // Closing the outfile writes the directory and sector tables, so its result is kept and
    // checked only after the object is released.
    const bool closed = gsf_output_close(GSF_OUTPUT(ole));
    g_object_unref(ole);
    if (!closed)
        throw std::runtime_error("cannot write " + file.string());
}

} // namespace xls
