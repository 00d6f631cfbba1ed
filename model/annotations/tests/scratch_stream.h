#pragma once
// A temporary file to write an entity's record into and read it back, in either stream form
// (the text form's line state is reset with it).

#include "foundation/filestream/asc_stream.h"
#include "foundation/filestream/fileio.h"

#include <cstdio>

class ScratchStream {
public:
    ScratchStream() : f_(std::tmpfile()) { asc_Start = 0; }
    ~ScratchStream() {
        if (f_) std::fclose(f_);
        asc_Start = 0;
    }
    ScratchStream(ScratchStream const&) = delete;
    ScratchStream& operator=(ScratchStream const&) = delete;
    long Handle() const { return FILEIO_Handle(f_); }
    void Rewind() {
        std::fflush(f_);
        std::rewind(f_);
        asc_Start = 0;
    }

private:
    std::FILE* f_;
};
