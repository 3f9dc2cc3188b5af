"""The usage and version texts of varn, shared by the case tables (not a table itself)."""


def usage(name="varn"):
    return (
        f"Usage: {name} [OPTION]... {{script-only-if-no-other-script}} [input-file]...\n\n"
        "  -n, --quiet, --silent\n"
        "                 suppress automatic printing of pattern space\n"
        "  -e script, --expression=script\n"
        "                 add the script to the commands to be executed\n"
        "  -f script-file, --file=script-file\n"
        "                 add the contents of script-file to the commands to be executed\n"
        "      --help     display this help and exit\n"
        "  -V, --version  output version information and exit\n"
        "  -W ctype=character-set, --ctype=character-set\n"
        "                 specify the character set\n"
        "                 character-set is ASCII, EUC, SJIS, or UTF8\n"
        "                 default: the codeset of LC_ALL, LC_CTYPE or LANG, else SJIS\n"
        "      --sandbox  refuse e, r, w, R, W and the s flags e and w in the script\n"
        "      --debug    show the program, then each command as it runs\n\n"
        "If no -e, --expression, -f, or --file option is given, then the first\n"
        "non-option argument is taken as the varn script to interpret.  All\n"
        "remaining arguments are names of input files; if no input files are\n"
        "specified, then the standard input is read.\n\n"
        "E-mail bug reports to: bug-varn@example.org .\n"
        "Be sure to include the word ``varn'' somewhere in the ``Subject:'' field.\n"
        "\nReport multi-byte extension version bugs to: varn-multibyte@example.net .\n"
    ).encode()


VERSION = (
    b"ZEK varn version 3.02 + multi-byte extension 1.07\n\n"
    b"Copyright (C) 2026 The varn authors.\n"
    b"This program is distributed in the hope that it will be useful, but it comes\n"
    b"WITHOUT ANY WARRANTY, to the extent permitted by law; not even the implied\n"
    b"warranty of MERCHANTABILITY or FITNESS FOR A PARTICULAR PURPOSE.\n"
)
