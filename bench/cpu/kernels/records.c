/* A loop in the manner of the classic synthetic benchmarks: records
   assigned and compared, strings copied and compared with our own
   routines, integer arithmetic, array updates, procedure calls with
   pointers, and globals. Exit code: a checksum. */
#define ROUNDS 24000
#define PASSES 20

struct record {
    struct record *next;
    int kind;
    int value;
    char text[24];
};

struct record first, second;
int table[40];
int grid[10][10];
char name_a[24], name_b[24];
int global_count;
char global_char;

/* Copies up to and including the terminating zero, with no length check, so the target must be
   large enough. */
void copy_text(to, from)
char *to, *from;
{
    while ((*to++ = *from++) != 0)
        ;
}

int compare_text(a, b)
char *a, *b;
{
    while (*a && *a == *b) {
        a++;
        b++;
    }
    return *a - *b;
}

int pick(kind)
int kind;
{
    switch (kind) {
    case 0: return 3;
    case 1: return kind + 7;
    case 2: return global_count & 7;
    default: return kind - 1;
    }
}

void update(r, delta)
struct record *r;
int delta;
{
    r->value = r->value + delta;
    /* One subtraction is enough for first: its value is at most 1000 and delta at most 31, so 1031
       becomes 31. */
    if (r->value > 1000)
        r->value = r->value - 1000;
    r->kind = pick(r->kind & 3);
    r->next->value = r->value + 1;
}

int step(n)
int n;
{
    int i, sum;

    sum = 0;
    for (i = 0; i < 8; i++) {
        /* Both i and n % 8 are at most 7, so the highest index is 14. For n = 13 the writes go to
           table[5] to table[12], and the passes from i = 5 on read what earlier passes wrote. */
        table[i + n % 8] = table[i] + i;
        sum = sum + table[i];
    }
    grid[n % 10][(n + 3) % 10] = sum;
    return sum / 3;
}

int one_round(round)
int round;
{
    copy_text(name_a, first.text);
    name_a[22] = (char)('0' + round % 10);
    copy_text(name_b, name_a);
    if (compare_text(name_a, name_b) == 0)
        global_count++;
    global_char = name_a[round % 20];
    /* The assignment copies next too, so second.next then points to second itself, and
       update(&second, ...) raises its own value by one more. */
    second = first;
    update(&first, round & 31);
    update(&second, global_char);
    return step(round) + first.value - second.kind;
}

int main()
{
    int pass, round, check;

    first.next = &second;
    second.next = &first;
    first.kind = 0;
    first.value = 17;
    /* 23 characters and the zero fill text exactly; index 22, which one_round() overwrites in
       name_a, is the final digit. */
    copy_text(first.text, "BRINDLE RECORD NUMBER 1");
    check = 0;
    for (pass = 0; pass < PASSES; pass++)
        for (round = 0; round < ROUNDS; round++)
            check = check + one_round(round);
    return check & 0xFF;
}
