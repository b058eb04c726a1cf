#pragma once

#include <QString>

// A small file system of its own on a folder, so that it can fill up or turn read-only: a tmpfs
// mounted for as long as the object lives. Only root can mount; mounted() says whether it worked.
class ScratchMount {
public:
    ScratchMount(const QString& folder, const QString& size);
    ~ScratchMount();
    ScratchMount(const ScratchMount&) = delete;
    ScratchMount& operator=(const ScratchMount&) = delete;

    bool mounted() const { return m_mounted; }
    bool makeReadOnly();
    bool makeWritable();

private:
    QString m_folder;
    bool m_mounted = false;
};

// Fills the file system that holds `folder` to the last byte with a file of that name.
bool fillDisk(const QString& fillerPath);
