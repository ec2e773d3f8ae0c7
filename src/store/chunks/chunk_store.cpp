// Opening and closing the store: the configuration file, the journal of an
// earlier run, the three store files and the log.
#include "store/chunks/chunk_store.h"

#include "store/chunks/index_check.h"

namespace store {

ChunkStore::ChunkStore(platform::Memory& m, FilePrimitives& files) : m_(m), files_(files), journal_(files) {
    // Collected bytes reach the file beyond the committed end only with a
    // journal begun, so that a rollback knows where the committed heap ends.
    heap_.set_before_extend([this] {
        if (durability_ == Durability::Journalled) begin_journal();
    });
}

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
    logging_ = true;
    open_files(true, true);
}

void ChunkStore::open_existing(bool verify) {
    if (open_) closedb();
    if (config_pending_) read_configuration("brindle-store");
    logging_ = false;
    for (StoreFile f : {StoreFile::Index, StoreFile::Pidlam, StoreFile::Heap}) {
        const std::string& name = Journal::file_name(settings_, f);
        const DosResult probe = files_.dos().open(name, kReadOnly);
        if (!probe.ok) {
            // A pack cut short between its renames still has the new file.
            if (files_.dos().open(Journal::pack_name(name), kReadOnly).ok) continue;
            chunkerror("store file missing: " + name);
        }
        files_.dos().close(probe.value);
    }
    open_files(false, verify);
}

void ChunkStore::open_files(bool create, bool verify) {
    // What an earlier run left unfinished is finished or undone first.
    last_recovery_ = Journal::recover(files_, settings_);

    int pidlam_made = 0;
    if (create) {
        openorcreate(settings_.index_file, kReadWrite, index_handle_);
        pidlam_made = openorcreate(settings_.pidlam_file, kReadWrite, pidlam_handle_);
    } else {
        index_handle_ = files_.dosopen(settings_.index_file, kReadWrite);
        pidlam_handle_ = files_.dosopen(settings_.pidlam_file, kReadWrite);
    }
    header_ = IndexHeader{};
    if (pidlam_made != 0) {
        files_.dosseek(pidlam_handle_, 0, SeekFrom::Start);
        files_.doswrite(pidlam_handle_, header_.bytes.data(), kHeaderSize);
    }
    if (create)
        openorcreate(settings_.heap_file, kReadWrite, heap_handle_);
    else
        heap_handle_ = files_.dosopen(settings_.heap_file, kReadWrite);
    int32_t end = files_.dosseek(pidlam_handle_, 0, SeekFrom::End);
    pidlam_length_ = end > 0 ? uint32_t(end) : 0;
    files_.dosseek(pidlam_handle_, 0, SeekFrom::Start);
    files_.dosread(pidlam_handle_, header_.bytes.data(), kHeaderSize);
    committed_header_ = header_;
    if (logging_) log_.create(files_.dos(), kLogFile);
    index_.load(files_, index_handle_);
    heap_.open(files_, heap_handle_);
    in_transaction_ = false;
    if (verify) {
        const std::vector<std::string> faults = header_faults();
        if (!faults.empty()) {
            // Nothing is written into a store that does not agree with itself.
            close_files();
            for (const std::string& f : faults) files_.out().printf("store damaged: %s\n", f.c_str());
            chunkerror("store damaged");
        }
    }
    open_ = true;
}

void ChunkStore::open_new(const Settings& settings) {
    if (open_) closedb();
    settings_ = settings;
    config_pending_ = false;
    logging_ = false;
    last_recovery_ = Recovery::None;
    for (auto [name, handle] : {std::pair{&settings_.index_file, &index_handle_},
                                {&settings_.pidlam_file, &pidlam_handle_}, {&settings_.heap_file, &heap_handle_}}) {
        *handle = files_.doscreate(*name);
        if (*handle < 0) chunkerror("can not create file " + *name);
    }
    header_ = IndexHeader{};
    files_.doswrite(pidlam_handle_, header_.bytes.data(), kHeaderSize);
    pidlam_length_ = kHeaderSize;
    committed_header_ = header_;
    index_.load(files_, index_handle_);
    heap_.open(files_, heap_handle_);
    in_transaction_ = false;
    open_ = true;
}

std::vector<std::string> ChunkStore::header_faults() const {
    return store::header_faults(header_, pidlam_length_, index_);
}

void ChunkStore::close_files() {
    heap_.drop();
    index_.clear();
    files_.dosclose(heap_handle_);
    files_.dosclose(index_handle_);
    files_.dosclose(pidlam_handle_);
    index_handle_ = pidlam_handle_ = heap_handle_ = -1;
}

void ChunkStore::closedb() {
    // Closing a closed store would close handles that may belong to other
    // files by now; it does nothing.
    if (!open_) return;
    std::string failure;
    if (in_transaction_)
        rollback();
    else
        failure = write_back(durability_);
    open_ = false;
    close_files();
    log_.flush();
    if (!failure.empty()) chunkerror(failure);
}

}  // namespace store
