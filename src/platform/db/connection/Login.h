#pragma once

namespace db {

// The fixed login the program and its tools connect with.
struct DefaultLogin {
    static constexpr const char* user = "SYSDBA";
    static constexpr const char* password = "masterkey";
};

} // namespace db
