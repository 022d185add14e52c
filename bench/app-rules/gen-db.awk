# Writes a database in the winapp2.ini format of the public file's size and shape: N entries (about 450 bytes
# each: a category, one to three detections, file keys with variables, patterns and flags, registry keys, some
# exclusions and warnings), CR LF line ends, a UTF-8 mark. Entry i is "Bench App <i> *". Every STEP-th entry is
# one the bench ticks: it detects and cleans what the bench planted under %LocalAppData%\BenchRules\App<i>.
#   awk -v N=4000 -v STEP=200 -v ONLY=0 -f gen-db.awk > winapp2.ini
# ONLY=1 writes the ticked entries alone.
function line(s) { printf "%s\r\n", s }
BEGIN {
    srand(7)
    split("3021 3022 3023 3024 3025 3026 3029 3030 3031 3033 3034", codes, " ")
    split("%AppData% %LocalAppData% %LocalLowAppData% %ProgramFiles% %CommonAppData% %UserProfile% %Documents% %Temp%", vars, " ")
    split("*.log *.tmp *.dmp *.bak *.old *cache* *.etl thumbs*.db *.json *.txt", pats, " ")
    printf "\xEF\xBB\xBF"
    line("; Version: 260101")
    line("; generated for the application-rules benchmark")
    line("")
    for (i = 1; i <= N; i++) {
        ticked = (i % STEP == 0)
        if (ONLY && !ticked) continue
        id = sprintf("%04d", i)
        # The public file keeps a comment or two about many of its entries.
        if (rand() < 0.6) line("; Bench App " id ": traces kept by version 2.x and later, reported by users of the program")
        line("[Bench App " id " *]")
        line("LangSecRef=" codes[1 + int(rand() * 11)])
        if (ticked) {
            line("DetectFile=%LocalAppData%\\BenchRules\\App" id)
            line("FileKey1=%LocalAppData%\\BenchRules\\App" id "\\Cache|*.tmp|RECURSE")
            line("FileKey2=%LocalAppData%\\BenchRules\\App" id "|*.log;*.dmp")
            line("RegKey1=HKCU\\Software\\BenchRules\\App" id "\\Recent")
            line("ExcludeKey1=FILE|%LocalAppData%\\BenchRules\\App" id "\\|keep.log")
            line("")
            continue
        }
        r = rand()
        if (r < 0.45) {
            line("Detect=HKCU\\Software\\Bench Vendor " id "\\App")
        } else if (r < 0.9) {
            line("DetectFile=" vars[1 + int(rand() * 3)] "\\Bench Vendor " id "\\App" (rand() < 0.2 ? "*" : ""))
            if (rand() < 0.3) line("DetectFile2=%ProgramFiles%\\Bench Vendor " id "\\app.exe")
        }
        if (rand() < 0.1) line("DetectOS=6.2|")
        if (rand() < 0.08) line("Warning=This also removes the program's saved sessions and settings.")
        if (rand() < 0.05) line("Default=False")
        k = 1 + int(rand() * 4)
        for (f = 1; f <= k; f++) {
            p = pats[1 + int(rand() * 10)]
            if (rand() < 0.3) p = p ";" pats[1 + int(rand() * 10)]
            flag = rand() < 0.4 ? "|RECURSE" : (rand() < 0.15 ? "|REMOVESELF" : "")
            sub1 = rand() < 0.1 ? "\\*\\Cache" : "\\Cache" f
            line("FileKey" f "=" vars[1 + int(rand() * 8)] "\\Bench Vendor " id "\\App" sub1 "|" p flag)
        }
        if (rand() < 0.5) line("RegKey1=HKCU\\Software\\Bench Vendor " id "\\App\\Recent File List")
        if (rand() < 0.3) line("RegKey2=HKCU\\Software\\Bench Vendor " id "\\App\\Settings|LastFolder")
        if (rand() < 0.15) line("ExcludeKey1=PATH|%AppData%\\Bench Vendor " id "\\App\\Cache1\\|*.json")
        line("")
    }
}
