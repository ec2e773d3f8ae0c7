// Opening and closing the store: the configuration file, the three store
// files and the log.
#include "store/chunks/chunk_store.h"

namespace store {

void ChunkStore::read_configuration(const std::string& caller) {
    DosFiles& dos = files_.dos();
    DosResult opened = dos.open(kConfigFile, kReadOnly);
    if (!opened.ok) {
        files_.out().printf("opendb called from %s\n", caller.c_str());
        chunkerror("cant open config file");
    }
    std::string raw;
    uint8_t chunk[4096];
    for (;;) {
        DosResult r = dos.read(opened.value, chunk, sizeof chunk);
        if (!r.ok || r.value == 0) break;
        raw.append(reinterpret_cast<const char*>(chunk), r.value);
    }
    if (!dos.close(opened.value).ok) chunkerror("failed to close configfile\n");

    ConfigResult config = read_config(text_mode(raw), settings_);
    if (config.too_long) {
        files_.out().printf("%s value in %s is longer than %zu characters\n",
                            config.too_long->c_str(), kConfigFile, kMaxSettingLength);
        chunkerror("config entry too long");
    }
    settings_ = config.settings;
    config_pending_ = false;
}

int ChunkStore::openorcreate(const std::string& name, uint8_t access, int16_t& handle) {
    return open_or_create(name, access, handle, true);
}

int ChunkStore::open_or_create(const std::string& name, uint8_t access, int16_t& handle, bool may_retry) {
    int16_t h = files_.dosopen(name, access);
    if (h != -1) {
        handle = h;
        return 0;
    }
    h = files_.doscreate(name);
    files_.dosclose(h);
    h = files_.dosopen(name, access);
    if (h != -1) {
        handle = h;
        return 1;
    }
    // The stream fallback: a file made in mode "wb+" holding one blank, then
    // the whole sequence once more. A file that still cannot be opened is
    // reported rather than retried for ever.
    DosResult made = may_retry ? files_.dos().create(name, 0) : DosResult{};
    if (!made.ok) chunkerror("can not open file " + name + " in mode " + std::to_string(access) + " ");
    const uint8_t blank = ' ';
    files_.dos().write(made.value, &blank, 1);
    files_.dos().close(made.value);
    return 1 + open_or_create(name, access, handle, false);
}

void ChunkStore::opendb(const std::string& caller) {
    if (open_) closedb();
    if (config_pending_) read_configuration(caller);

    openorcreate(settings_.index_file, kReadWrite, index_handle_);
    if (openorcreate(settings_.pidlam_file, kReadWrite, pidlam_handle_) != 0) {
        header_ = IndexHeader{};
        files_.dosseek(pidlam_handle_, 0, SeekFrom::Start);
        files_.doswrite(pidlam_handle_, header_.bytes.data(), kHeaderSize);
    }
    openorcreate(settings_.heap_file, kReadWrite, heap_handle_);
    files_.dosseek(pidlam_handle_, 0, SeekFrom::Start);
    files_.dosread(pidlam_handle_, header_.bytes.data(), kHeaderSize);
    log_.create(files_.dos(), kLogFile);

    // Inside an expansion the image is what the file holds: it was written
    // back a moment ago and nothing has touched the file since.
    if (keep_index_image_)
        files_.dosseek(index_handle_, 0, SeekFrom::Start);
    else
        index_.load(files_, index_handle_);
    heap_.open(files_, heap_handle_);
    open_ = true;
}

void ChunkStore::closedb() {
    // Closing a closed store would close handles that may belong to other
    // files by now; it does nothing.
    if (!open_) return;
    open_ = false;
    bool heap_written = heap_.flush();
    heap_.drop();
    files_.dosclose(heap_handle_);
    index_.flush(files_, index_handle_);
    if (!keep_index_image_) index_.clear();
    files_.dosclose(index_handle_);
    files_.dosseek(pidlam_handle_, 0, SeekFrom::Start);
    files_.doswrite(pidlam_handle_, header_.bytes.data(), kHeaderSize);
    files_.dosclose(pidlam_handle_);
    log_.flush();
    if (!heap_written) chunkerror("write to heapfile failed");
}

}  // namespace store
