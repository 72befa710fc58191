// Opening links: only web and mail links, handed over as one argument, never through a shell.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "platform/OsServices.h"

using engine::DesktopOsServices;
using engine::OsServices;

namespace fs = std::filesystem;

TEST(OpenUrl, OnlyWebAndMailLinksMayBeOpened) {
    struct Case {
        const char* url;
        bool ok;
    } cases[] = {
        {"https://tivolan.example/privacy", true},
        {"http://tivolan.example", true},
        {"mailto:support@tivolan.example?subject=Hello", true},
        {"https://x.example/a;b$(c)`d`|e&f", true},  // odd, but harmless as one argument
        {"", false},
        {"https://", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"--help", false},
        {"HTTPS://tivolan.example", false},
        {"https://tivolan.example/a b", false},
        {"https://tivolan.example/\nrm", false},
        {"https://tivolan.example/\x7f", false},
    };
    for (const Case& c : cases) EXPECT_EQ(OsServices::isOpenableUrl(c.url), c.ok) << c.url;
}

TEST(OpenUrl, TheStandInRecordsWithoutOpening) {
    engine::RecordingOsServices rec;
    OsServices::install(&rec);
    EXPECT_TRUE(OsServices::current().openUrl("https://a.example"));
    EXPECT_FALSE(OsServices::current().openUrl("ftp://a.example"));
    // Uninstalled before `rec` leaves scope, since the services are held by pointer.
    OsServices::install(nullptr);
    EXPECT_EQ(rec.opened, std::vector<std::string>{"https://a.example"});
    EXPECT_EQ(rec.refused, std::vector<std::string>{"ftp://a.example"});
}

TEST(OpenUrl, TheDesktopOpenerGetsTheLinkAsOneArgumentAndNoShellRunsIt) {
    const fs::path dir = fs::temp_directory_path() / ("tivolan-open-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path opener = dir / "fake-open";
    const fs::path args = dir / "args";
    {
        std::ofstream s(opener);
        // The fake opener writes its argument count and then its first argument, one per line, so
        // a link split in two would show as a count other than 1.
        s << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << args.string() << "'\n";
    }
    fs::permissions(opener, fs::perms::owner_all);
    const fs::path pwned = dir / "pwned";
    // ${IFS} takes the place of a space, which the link check would refuse. The link therefore
    // passes the check and reaches the opener, and a shell evaluating it would create the `pwned`
    // file.
    const std::string url = "https://x.example/?q=1;touch${IFS}" + pwned.string() + "&r=$(touch${IFS}" + pwned.string() + ")";

    DesktopOsServices desktop(opener.string());
    // Without waiting, `args` could be read before the opener has written it.
    desktop.waitForOpener = true;
    ASSERT_TRUE(desktop.openUrl(url));
    std::ifstream in(args);
    std::stringstream got;
    got << in.rdbuf();
    EXPECT_EQ(got.str(), "1\n" + url + "\n");
    EXPECT_FALSE(fs::exists(pwned));

    // A refused link starts nothing.
    fs::remove(args);
    // `args` was just removed, so finding it again would mean that the opener had been run.
    EXPECT_FALSE(desktop.openUrl("file:///etc/passwd"));
    EXPECT_FALSE(fs::exists(args));
    fs::remove_all(dir);
}
