#pragma once

#include "ServerFixture.h"

#include <sys/types.h>

#include <string>
#include <vector>

namespace pelloria::results {

// A PostgreSQL cluster of its own in a temporary folder, reached through a socket there, stopped
// and removed at the end. The server refuses to run as root, so as root it runs as "nobody".
class ThrowawayPostgres {
public:
    ThrowawayPostgres();
    ~ThrowawayPostgres();
    ThrowawayPostgres(const ThrowawayPostgres&) = delete;
    ThrowawayPostgres& operator=(const ThrowawayPostgres&) = delete;

    // Empty when the cluster did not start; Problem says why.
    bool Running() const { return running_; }
    const std::string& Problem() const { return problem_; }

    // The address of a new empty database in the cluster.
    std::string NewDatabase();

    // Stops every process of the cluster where it is, or lets them go on: a database server
    // that neither answers nor closes its connections.
    void Freeze(bool frozen);

    // The cluster's processes now: the postmaster and everything it started.
    std::vector<pid_t> Processes() const;

private:
    std::string Address(const std::string& database) const;
    bool Run(const std::string& command, const std::string& what);

    TemporaryFolder folder_;
    std::string binaries_;
    std::string asOwner_;
    bool running_ = false;
    std::string problem_;
    int databases_ = 0;
};

} // namespace pelloria::results
