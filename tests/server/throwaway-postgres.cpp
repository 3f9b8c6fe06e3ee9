#include "ThrowawayPostgres.h"

#include <iostream>
#include <string>

// For tests written in the shell: starts a PostgreSQL cluster of its own, prints
// the address of an empty database in it, and stops and removes the cluster once
// its input ends. Exits 77 (skipped) when no cluster can be started here.

int main() {
    pelloria::results::ThrowawayPostgres postgres;
    if (!postgres.Running()) {
        std::cerr << "throwaway-postgres: " << postgres.Problem() << "\n";
        return 77;
    }
    const std::string database = postgres.NewDatabase();
    if (database.empty()) {
        std::cerr << "throwaway-postgres: cannot make a database\n";
        return 1;
    }
    std::cout << database << std::endl;
    std::string line;
    while (std::getline(std::cin, line)) {
    }
    return 0;
}
