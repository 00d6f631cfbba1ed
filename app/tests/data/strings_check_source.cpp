// A source for the string check's tests: one table of menu rows, one of them without its text
// in strings_check_few.txt.
struct Row { short item; unsigned label; char key; };
constexpr Row kRows[] = {{1, 1702, 'N'},
                         {4, 1704, 'W'}};
void Build() { for (const Row& r : kRows) AddItem(r.item, SS_Text(r.label), r.key); }
