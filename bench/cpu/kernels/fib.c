/* Recursive Fibonacci numbers: calls, returns and the stack. Exit code:
   the sum of the results, folded into a byte. */
#define ROUNDS 200

int fib(n)
int n;
{
    if (n < 2)
        return n;
    return fib(n - 1) + fib(n - 2);
}

int main()
{
    int round;
    unsigned sum;

    sum = 0;
    for (round = 0; round < ROUNDS; round++)
        sum += fib(24);
    return (sum ^ (sum >> 8)) & 0xFF;
}
