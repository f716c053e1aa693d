/*
 * Turns the schema's routine files into one script that can create or update a database. Each file
 * is split into statements, and a small tokenizer finds the kind, the name and, for procedures,
 * the header of each one. build() then joins the rewritten statements and notes which script lines
 * each takes, so that at() and describe() can trace a failing line back to its source. The
 * routines must all be collected before build() runs, since those notes hold positions in
 * routines_.
 */
#include "SchemaRoutines.h"

#include "DbError.h"
#include "Script.h"

#include <QDir>
#include <QFile>
#include <QSet>

namespace db {

namespace {

// A word, a quoted name or one other character of a statement, strings and comments left out.
struct Token {
    // Offsets into the statement's text, with end one past the last character.
    int begin = 0;
    int end = 0;
    int depth = 0; // parentheses open around it
    bool word = false;
    bool quoted = false;
};

bool wordChar(QChar c) {
    return c.isLetterOrNumber() || c == '_' || c == '$';
}

// Works by skipping: spaces, comments and strings yield no token, so an AS or SUSPEND inside them
// cannot mislead parse(). A comment or string left open runs to the end of the text.
std::vector<Token> tokens(const QString& s) {
    std::vector<Token> out;
    int depth = 0;
    const int n = int(s.size());
    for (int i = 0; i < n;) {
        const QChar c = s[i];
        if (c.isSpace()) {
            ++i;
        } else if (c == '-' && i + 1 < n && s[i + 1] == '-') {
            const int j = s.indexOf('\n', i);
            i = j < 0 ? n : j;
        } else if (c == '/' && i + 1 < n && s[i + 1] == '*') {
            const int j = s.indexOf("*/", i + 2);
            i = j < 0 ? n : j + 2;
        } else if (c == '\'' || c == '"') {
            int j = i + 1;
            // A doubled quote stands for one inside the text and is stepped over as a pair:
            // 'it''s' is passed as a single string.
            while (j < n && !(s[j] == c && !(j + 1 < n && s[j + 1] == c)))
                j += s[j] == c ? 2 : 1;
            // Only double quotes give a token, because they enclose a name; its range includes the
            // quotes.
            if (c == '"') out.push_back({i, std::min(j + 1, n), depth, true, true});
            i = j + 1;
        } else if (wordChar(c)) {
            int j = i;
            while (j < n && wordChar(s[j]))
                ++j;
            out.push_back({i, j, depth, true, false});
            i = j;
        } else {
            // Lowered before ")" is stored and raised after "(" is, so both carry the depth
            // outside them: in "P (A)" the depths are 0, 0, 1, 0.
            if (c == ')') --depth;
            out.push_back({i, i + 1, depth, false, false});
            if (c == '(') ++depth;
            ++i;
        }
    }
    return out;
}

// A kind's SQL word and its name in the program's messages.
struct KindNames {
    QString sql;
    QString text;
};

KindNames names(SchemaRoutines::Kind kind) {
    switch (kind) {
    case SchemaRoutines::Kind::View:
        return {"VIEW", "visão"};
    case SchemaRoutines::Kind::Procedure:
        return {"PROCEDURE", "procedimento"};
    case SchemaRoutines::Kind::Trigger:
        return {"TRIGGER", "gatilho"};
    }
    return {};
}

// The routine a statement of `file` creates; throws DbError naming the file and line when it creates none.
SchemaRoutines::Routine parse(const ScriptStatement& st, const QString& file) {
    using Kind = SchemaRoutines::Kind;
    // Only builds the error; the caller throws it.
    auto refuse = [&](const QString& why) {
        return DbError(QString("%1, linha %2: %3").arg(file).arg(st.line).arg(why));
    };
    const std::vector<Token> t = tokens(st.text);
    // The upper-case text of an unquoted word, or an empty string for a quoted name, a symbol or
    // an index past the end. The comparisons below therefore need no bounds check, and a column
    // named "AS" in quotes is not taken for the keyword.
    auto word = [&](size_t i) {
        return i < t.size() && t[i].word && !t[i].quoted
                   ? st.text.mid(t[i].begin, t[i].end - t[i].begin).toUpper()
                   : QString();
    };
    // The position of the kind word: 3 after CREATE OR ALTER, 1 after CREATE or RECREATE. 0 means
    // neither form was found, which leaves kind empty and is refused below.
    size_t i = 0;
    if (word(0) == "CREATE" && word(1) == "OR" && word(2) == "ALTER")
        i = 3;
    else if (word(0) == "CREATE" || word(0) == "RECREATE")
        i = 1;
    SchemaRoutines::Routine r;
    const QString kind = i > 0 ? word(i) : QString();
    if (kind == "VIEW")
        r.kind = Kind::View;
    else if (kind == "PROCEDURE")
        r.kind = Kind::Procedure;
    else if (kind == "TRIGGER")
        r.kind = Kind::Trigger;
    else
        throw refuse("este arquivo só cria visões, procedimentos e gatilhos.");
    if (i + 1 >= t.size() || !t[i + 1].word) throw refuse("falta o nome do objeto.");
    const Token& name = t[i + 1];
    const QString written = st.text.mid(name.begin, name.end - name.begin);
    // Follows the engine's rule for names: calcula becomes CALCULA, while "Meu ""X""" loses its
    // outer quotes, keeps its case and becomes Meu "X".
    r.name = name.quoted ? written.mid(1, written.size() - 2).replace("\"\"", "\"") : written.toUpper();
    r.file = file;
    r.line = st.line;
    // Everything before the name is replaced, so "RECREATE VIEW V AS ..." becomes "CREATE OR ALTER
    // VIEW V AS ..." and can run whether or not the view exists.
    r.definition = "CREATE OR ALTER " + names(r.kind).sql + " " + st.text.mid(name.begin);
    if (r.kind != Kind::Procedure) return r;
    // The AS that opens the body is the first one outside parentheses; one inside them, as in a
    // CAST within a parameter's default, has a depth above 0.
    size_t as = i + 2;
    while (as < t.size() && !(t[as].depth == 0 && word(as) == "AS"))
        ++as;
    if (as == t.size()) throw refuse("falta o AS do procedimento " + r.name + ".");
    // A selectable procedure stays selectable: a body selecting from it compiles.
    bool selectable = false;
    for (size_t k = as + 1; k < t.size() && !selectable; ++k)
        selectable = word(k) == "SUSPEND";
    const QString header = st.text.mid(name.end, t[as].begin - name.end).trimmed();
    // For "P (A INTEGER) RETURNS (B INTEGER) AS ..." the header is "(A INTEGER) RETURNS (B
    // INTEGER)". AS goes on a new line so that a line comment ending the header cannot hide it.
    r.emptyDefinition = "CREATE OR ALTER PROCEDURE " + written +
                        (header.isEmpty() ? QString() : " " + header) + "\nAS\nBEGIN\n" +
                        (selectable ? "  SUSPEND;\n" : "") + "END";
    return r;
}

} // namespace

QStringList SchemaRoutines::stages() {
    return {"25-views.sql", "30-procedures.sql", "40-triggers.sql"};
}

SchemaRoutines SchemaRoutines::read(const QString& root, const QStringList& folders) {
    SchemaRoutines out;
    QSet<QString> seen;
    for (const QString& stage : stages()) {
        for (const QString& folder : folders) {
            const QString file = folder + "/" + stage;
            QFile f(QDir(root).filePath(file));
            if (!f.exists()) continue;
            if (!f.open(QIODevice::ReadOnly))
                throw DbError("Não foi possível ler o arquivo " + f.fileName() + ".");
            out.files_ << f.fileName();
            for (const ScriptStatement& st : Script::Split(QString::fromUtf8(f.readAll()))) {
                const QString simple = st.text.simplified().toUpper();
                // build() writes its own terminators and commit, so those of the files are
                // dropped.
                if (simple.startsWith("SET TERM ") || simple == "COMMIT" || simple == "COMMIT WORK") continue;
                Routine r = parse(st, file);
                // Kind and stored name together: foo and FOO clash, while a trigger and a
                // procedure of the same name do not.
                const QString key = names(r.kind).sql + " " + r.name;
                if (seen.contains(key))
                    throw DbError(QString("%1, linha %2: %3 %4 criado mais de uma vez.")
                                      .arg(file)
                                      .arg(st.line)
                                      .arg(names(r.kind).text, r.name));
                seen.insert(key);
                out.routines_.push_back(std::move(r));
            }
        }
    }
    out.build();
    return out;
}

void SchemaRoutines::build() {
    QStringList parts;
    int line = 1;
    auto add = [&](const QString& text, const Routine* r = nullptr) {
        parts << text;
        const int last = line + int(text.count('\n')) - 1;
        // The index comes from the routine's address, so r must refer to an element of routines_
        // and not to a copy.
        if (r) spans_.push_back({line, last, size_t(r - routines_.data())});
        line = last + 1;
    };
    add("-- The views, procedures and triggers of the creation files.\nSET TERM ^ ;\n");
    // A procedure gets two spans, one here and one for its real body, both leading to the same
    // routine.
    for (const Routine& r : routines_)
        if (r.kind == Kind::Procedure) add(r.emptyDefinition + "^\n", &r);
    for (Kind kind : {Kind::View, Kind::Procedure, Kind::Trigger})
        for (const Routine& r : routines_)
            if (r.kind == kind) {
                // a line comment at its end would hide the terminator
                const bool comment = r.definition.section('\n', -1).contains("--");
                add(r.definition + (comment ? "\n^\n" : "^\n"), &r);
            }
    // Gives the usual terminator back before the final COMMIT, which ends in a semicolon.
    add("SET TERM ; ^\nCOMMIT;\n");
    script_ = parts.join(QString());
}

const SchemaRoutines::Routine* SchemaRoutines::at(int line) const {
    for (const Span& s : spans_)
        if (s.first <= line && line <= s.last) return &routines_[s.routine];
    return nullptr;
}

QString SchemaRoutines::describe(int line) const {
    const Routine* r = at(line);
    if (!r) return {};
    // The line given is where the routine's statement begins in its file, not the exact line that
    // failed.
    return QString("%1 %2, %3, linha %4").arg(names(r->kind).text, r->name, r->file).arg(r->line);
}

} // namespace db
